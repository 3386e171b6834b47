#include "design/dialog_exchange/error_is_level.h"

#include <cmath>

namespace zarni::design {

namespace {

constexpr double kLevelTolerance = 0.0001;

}  // namespace

bool ErrorIsLevel(const Workspace& workspace, std::int32_t r) {
    const double* e = workspace.gridError.data();
    const std::int32_t* extremal = workspace.extremal.data();
    double smallest = std::fabs(e[extremal[0]]);
    double largest = smallest;
    for (std::int32_t j = 1; j <= r; ++j) {
        const double value = std::fabs(e[extremal[j]]);
        if (value < smallest) {
            smallest = value;
        }
        if (value > largest) {
            largest = value;
        }
    }
    return (largest - smallest) / largest < kLevelTolerance;
}

}  // namespace zarni::design
