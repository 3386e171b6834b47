#pragma once

#include <cstdint>

namespace zarni::design {

inline constexpr int kMaxBands = 5;
inline constexpr int kEdgeCount = 2 * kMaxBands;

// Values of DesignSettings::filterType.
inline constexpr std::int32_t kFilterMultiband = 1;  // symmetric impulse response
inline constexpr std::int32_t kFilterDifferentiator = 2;
inline constexpr std::int32_t kFilterHilbert = 3;

// The design inputs an effect instance holds. The saved state writes this record field by field,
// so the widths are fixed.
struct DesignSettings {
    std::int32_t order = 0;          // N, number of taps; the dialog keeps it >= 1
    std::int32_t filterType = 0;     // 1 multiband, 2 differentiator, 3 Hilbert transformer
    std::int32_t bandCount = 0;      // B, 1 to 5
    std::int32_t gridDensity = 0;    // grid points per approximating function, >= 2 from the dialog
    double edges[kEdgeCount] = {};   // cycles per sample, 0 to 0.5; band b spans [2b, 2b+1]
    double desired[kMaxBands] = {};  // desired amplitude of each band
    double weights[kMaxBands] = {};  // weight of each band's error, > 0
};

}  // namespace zarni::design
