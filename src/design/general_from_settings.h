#pragma once

#include "design/design_settings.h"
#include "design/general_design.h"

namespace zarni::design {

// Iteration limit of the dialog's designs.
inline constexpr std::int32_t kSettingsMaxIterations = 50;

// The dialog's settings as a general design: the first bandCount bands (none for a count outside
// 1 ... kMaxBands, which the robust exchange refuses) with their edges, desired values and weights
// as they are; symmetric for filterType 1; the dialog's differentiator weighting for filterType 2,
// constant bands otherwise; the settings' density; kSettingsMaxIterations iterations. The edges are
// not raised: the robust grid raises the first edge of an antisymmetric design itself.
GeneralDesign GeneralFromSettings(const DesignSettings& settings);

}  // namespace zarni::design
