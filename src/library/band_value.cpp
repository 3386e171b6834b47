#include <utility>

#include "zarni/zarni.h"

namespace zarni {

BandValue BandValue::Slope(double atLower, double atUpper) {
    BandValue value;
    value.kind_ = Kind::kSlope;
    value.atLower_ = atLower;
    value.atUpper_ = atUpper;
    return value;
}

BandValue BandValue::Points(std::vector<double> frequencies, std::vector<double> values,
                            Scale scale) {
    BandValue value;
    value.kind_ = Kind::kPoints;
    value.frequencies_ = std::move(frequencies);
    value.values_ = std::move(values);
    value.scale_ = scale;
    return value;
}

BandValue BandValue::Function(std::function<double(double)> function) {
    BandValue value;
    value.kind_ = Kind::kFunction;
    value.function_ = std::move(function);
    return value;
}

}  // namespace zarni
