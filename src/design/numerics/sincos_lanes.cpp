#include "design/numerics/sincos_lanes.h"

#include "design/numerics/error_path.h"
#include "design/numerics/sincos.h"
#include "design/numerics/sincos_steps.h"
#include "design/numerics/sincos_tables.h"

namespace zarni::design {

namespace {

static_assert(sincos_tables::kQuarterSteps == sincos_steps::kStepsPerQuarter);

struct alignas(32) RowTable {
    double values[(sincos_tables::kQuarterSteps + 1) * kRowDoubles];
};

constexpr RowTable Rows() {
    RowTable t{};
    for (int j = 0; j <= sincos_tables::kQuarterSteps; ++j) {
        for (int part = 0; part < 3; ++part) {
            t.values[j * kRowDoubles + part] = sincos_tables::kSinSteps[j][part];
        }
    }
    return t;
}

constexpr RowTable kRows = Rows();

const double* StepTable() {
    return kRows.values;
}

bool WideLanes() {
    const ErrorPath path = SelectedErrorPath();
    return path == ErrorPath::kAvx2 || path == ErrorPath::kAvx512;
}

double Scalar(double angle, bool cosine) {
    return cosine ? cos(angle) : sin(angle);
}

void InPlace(double* values, std::size_t count, bool cosine) {
    if (WideLanes()) {
        SinCosInPlaceAvx2(values, count, cosine, StepTable());
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = Scalar(values[i], cosine);
    }
}

void OfMultiples(double x, std::int32_t first, std::size_t count, double* out, bool cosine) {
    if (WideLanes()) {
        SinCosOfMultiplesAvx2(x, first, count, out, cosine, StepTable());
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = Scalar((first + static_cast<std::int32_t>(i)) * x, cosine);
    }
}

}  // namespace

void CosInPlace(double* values, std::size_t count) {
    InPlace(values, count, true);
}

void SinInPlace(double* values, std::size_t count) {
    InPlace(values, count, false);
}

void CosOfMultiples(double x, std::int32_t first, std::size_t count, double* out) {
    OfMultiples(x, first, count, out, true);
}

void SinOfMultiples(double x, std::int32_t first, std::size_t count, double* out) {
    OfMultiples(x, first, count, out, false);
}

}  // namespace zarni::design
