#pragma once

#include "zarni/zarni.h"

namespace zarni::library {

// Most taps a design may ask for: the robust exchange's work bound stops far below it, and the
// taps of a refused length are never allocated.
inline constexpr std::int32_t kMostTaps = 1 << 20;

// Throws DesignError naming the first field of design that breaks its rule; taps are not looked
// at (the length estimate reads no taps).
void CheckBandsAndOptions(const FilterDesign& design);

// Whether a band's desired value or weight is other than a constant.
bool BandsVary(const FilterDesign& design);

// CheckBandsAndOptions, then the tap count.
void CheckDesign(const FilterDesign& design);

}  // namespace zarni::library
