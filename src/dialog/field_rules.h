#pragma once

#include <array>
#include <cstdint>

#include "design/design_settings.h"

namespace zarni::dialog {

// What one of the dialog's rules does to a band field: switch it on, off, or leave it.
enum class FieldSwitch : std::uint8_t { kLeave, kOn, kOff };

// The enabled states and limits one rule gives the band fields. The dialog carries it out; the
// settings that follow from it (the pinned edge, the raised bands' weights) are the dialog's.
struct FieldPlan {
    std::array<FieldSwitch, design::kEdgeCount> edges{};   // edge field i
    std::array<FieldSwitch, design::kMaxBands> desired{};  // desired-value field of band k
    std::array<FieldSwitch, design::kMaxBands> weights{};  // weight field of band k
    int raisedBands = 0;   // 0 to 5: bands 1 to raisedBands take desired values above 1
    bool lowered = false;  // all desired fields back to whole numbers up to 1
    int pinnedEdge = -1;   // edge field pinned to the Nyquist frequency, −1 for none
};

// Differentiators and Hilbert transformers take desired values above 1 and weights that follow
// them; their weight fields are off.
constexpr bool RaisesDesired(std::int32_t filterType) {
    return filterType == design::kFilterDifferentiator || filterType == design::kFilterHilbert;
}

// A typed desired value sets its band's weight for every type after the multiband filter.
constexpr bool WeightFollowsDesired(std::int32_t filterType) {
    return filterType > design::kFilterMultiband;
}

// The edge field a band count (1 to 5) pins to the Nyquist frequency; −1 for other counts.
constexpr int LastEdgeOf(std::int32_t bandCount) {
    return bandCount >= 1 && bandCount <= design::kMaxBands ? 2 * bandCount - 1 : -1;
}

// The fields of a fresh dialog: two bands of a multiband filter.
FieldPlan FreshDialogPlan();

// A committed band count (1 to 5; other counts switch nothing and pin nothing).
FieldPlan BandCountEditPlan(std::int32_t bandCount, std::int32_t filterType);

// A committed filter type: raise all five bands, or give the bands in use their weight fields.
FieldPlan FilterTypeEditPlan(std::int32_t bandCount, std::int32_t filterType);

// A loaded state's band count and filter type, applied to the fields of a fresh dialog.
FieldPlan LoadedStatePlan(std::int32_t bandCount, std::int32_t filterType);

}  // namespace zarni::dialog
