#include "dialog/field_rules.h"

namespace zarni::dialog {
namespace {

using design::kEdgeCount;
using design::kFilterMultiband;
using design::kMaxBands;

constexpr FieldSwitch SwitchTo(bool on) {
    return on ? FieldSwitch::kOn : FieldSwitch::kOff;
}

// Every weight field off and the desired fields of bands 1 to bands raised.
void Raise(FieldPlan& plan, int bands) {
    plan.weights.fill(FieldSwitch::kOff);
    plan.raisedBands = bands;
}

}  // namespace

FieldPlan FreshDialogPlan() {
    FieldPlan plan;
    for (int i = 0; i < kEdgeCount; ++i) {
        plan.edges[i] = SwitchTo(i == 1 || i == 2);
    }
    for (int k = 0; k < kMaxBands; ++k) {
        plan.desired[k] = SwitchTo(k < 2);
        plan.weights[k] = SwitchTo(k < 2);
    }
    return plan;
}

FieldPlan BandCountEditPlan(std::int32_t bandCount, std::int32_t filterType) {
    FieldPlan plan;
    const int n = bandCount;
    if (n < 1 || n > kMaxBands) {
        return plan;
    }
    const bool multiband = filterType == kFilterMultiband;
    if (n == 1) {
        plan.weights[0] = SwitchTo(multiband);
        for (int i = 2; i < kEdgeCount; ++i) {
            plan.edges[i] = FieldSwitch::kOff;
        }
        for (int k = 1; k < kMaxBands; ++k) {
            plan.desired[k] = FieldSwitch::kOff;
            plan.weights[k] = FieldSwitch::kOff;
        }
    } else {
        // Edge fields 0 and 1 are not switched for two bands.
        for (int i = n == 2 ? 2 : 1; i <= 2 * n - 2; ++i) {
            plan.edges[i] = FieldSwitch::kOn;
        }
        if (n >= 3) {
            plan.edges[0] = FieldSwitch::kOff;
        }
        for (int i = 2 * n - 1; i < kEdgeCount; ++i) {
            plan.edges[i] = FieldSwitch::kOff;
        }
        for (int k = 1; k < kMaxBands; ++k) {
            plan.desired[k] = SwitchTo(k < n);
        }
        if (multiband) {
            for (int k = 1; k < kMaxBands; ++k) {
                plan.weights[k] = SwitchTo(k < n);
            }
        } else {
            plan.weights.fill(FieldSwitch::kOff);
        }
    }
    plan.pinnedEdge = LastEdgeOf(n);
    return plan;
}

FieldPlan FilterTypeEditPlan(std::int32_t bandCount, std::int32_t filterType) {
    FieldPlan plan;
    if (RaisesDesired(filterType)) {
        Raise(plan, kMaxBands);
        return plan;
    }
    const int inUse = bandCount >= 1 && bandCount <= 4 ? bandCount : kMaxBands;
    for (int k = 0; k < inUse; ++k) {
        plan.weights[k] = FieldSwitch::kOn;
    }
    plan.lowered = true;
    return plan;
}

FieldPlan LoadedStatePlan(std::int32_t bandCount, std::int32_t filterType) {
    FieldPlan plan;
    const int n = bandCount;
    switch (n) {
        case 1:
            plan.edges[2] = FieldSwitch::kOff;
            plan.weights[0] = SwitchTo(filterType == kFilterMultiband);
            break;
        case 2:
            if (RaisesDesired(filterType)) {
                Raise(plan, 2);
            } else {
                plan.weights[0] = FieldSwitch::kOn;
                plan.weights[1] = FieldSwitch::kOn;
            }
            break;
        case 3:
        case 4:
        case 5:
            for (int i = 1; i <= 2 * n - 2; ++i) {
                plan.edges[i] = FieldSwitch::kOn;
            }
            for (int k = 1; k < n; ++k) {
                plan.desired[k] = FieldSwitch::kOn;
            }
            if (filterType == kFilterMultiband) {
                for (int k = 1; k < n; ++k) {
                    plan.weights[k] = FieldSwitch::kOn;
                }
            } else {
                Raise(plan, n);
            }
            break;
        default:
            break;
    }
    return plan;
}

}  // namespace zarni::dialog
