#pragma once

#include <optional>

#include "design/design_settings.h"
#include "design/general_design.h"
#include "library/curve_calls.h"
#include "zarni/zarni.h"

namespace zarni::library {

// The design as the plug-in's record holds it, edges divided by the rate as the dialog divides
// them; empty when the record cannot hold it: more than 5 bands, edges the plug-in's edge check
// refuses, the differentiator, whose desired value the plug-in keeps constant, or bands that vary.
std::optional<design::DesignSettings> SettingsFor(const FilterDesign& design);

// The record with the first kMaxBands bands of a design of any band count, for the length estimate
// and search; the caller refuses more bands.
design::DesignSettings RecordFor(const FilterDesign& design);

// The design as the robust exchange takes it: frequencies as fractions of the rate, a band's
// function called at the frequency in the unit of the rate, its bad values and exceptions kept in
// calls (which must outlive the result; without it, they go unnoticed).
design::GeneralDesign GeneralFor(const FilterDesign& design, CurveCalls* calls = nullptr);

}  // namespace zarni::library
