#include "design/band_points.h"

namespace zarni::design {

double GridSpacing(std::int32_t r, std::int32_t gridDensity) {
    const std::int64_t product = std::int64_t{r} * gridDensity;
    return 0.5 / static_cast<double>(product);
}

std::optional<std::int64_t> BandPoints(double lower, double upper, double spacing) {
    const double count = (upper - lower) / spacing + 0.5;
    if (count != count) {
        return std::nullopt;
    }
    if (count < 1.0) {
        return 0;
    }
    if (count >= static_cast<double>(kBandPointCeiling)) {
        return kBandPointCeiling;
    }
    return static_cast<std::int64_t>(count);
}

double RaisedFirstEdge(double firstEdge, double spacing, bool symmetric) {
    return !symmetric && firstEdge < spacing ? spacing : firstEdge;
}

}  // namespace zarni::design
