#pragma once

#include "zarni/zarni.h"

namespace zarni::library {

// A design whose taps are still in the engine's convention, the form the length search measures.
struct EngineDesign {
    DesignResult published;
};

// Runs the exchanges the method asks for and keeps the taps as the method says. The design has
// been checked; the caller holds the engine's lock.
EngineDesign DesignLocked(const FilterDesign& design);

// The result with the taps in the sign the type and hilbertSign ask for.
DesignResult Publish(EngineDesign engine, const FilterDesign& design);

}  // namespace zarni::library
