#pragma once

#include <optional>

#include "design/design_settings.h"
#include "design/general_design.h"
#include "zarni/zarni.h"

namespace zarni::library {

// The design as the plug-in's record holds it, edges divided by the rate as the dialog divides
// them; empty when the record cannot hold it: more than 5 bands, edges the plug-in's edge check
// refuses, or the differentiator, whose desired value the plug-in keeps constant.
std::optional<design::DesignSettings> SettingsFor(const FilterDesign& design);

// The record with the first kMaxBands bands of a design of any band count, for the length estimate
// and search; the caller refuses more bands.
design::DesignSettings RecordFor(const FilterDesign& design);

// The design as the robust exchange takes it.
design::GeneralDesign GeneralFor(const FilterDesign& design);

}  // namespace zarni::library
