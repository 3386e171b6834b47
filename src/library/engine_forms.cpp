#include "library/engine_forms.h"

#include <algorithm>

#include "design/sample_rate_units.h"
#include "design/validate_edges.h"

namespace zarni::library {

namespace {

std::int32_t FilterTypeValue(FilterType type) {
    switch (type) {
        case FilterType::kBandpass:
            return design::kFilterMultiband;
        case FilterType::kDifferentiator:
            return design::kFilterDifferentiator;
        case FilterType::kHilbert:
            break;
    }
    return design::kFilterHilbert;
}

}  // namespace

design::DesignSettings RecordFor(const FilterDesign& design) {
    design::DesignSettings settings;
    settings.order = design.taps;
    settings.filterType = FilterTypeValue(design.type);
    const std::size_t count = std::min<std::size_t>(design.bands.size(), design::kMaxBands);
    settings.bandCount = static_cast<std::int32_t>(count);
    settings.gridDensity = design.gridDensity;
    for (std::size_t b = 0; b < count; ++b) {
        const Band& band = design.bands[b];
        settings.edges[2 * b] = design::HertzToFraction(band.lower, design.sampleRate);
        settings.edges[2 * b + 1] = design::HertzToFraction(band.upper, design.sampleRate);
        settings.desired[b] = band.desired;
        settings.weights[b] = band.weight;
    }
    return settings;
}

std::optional<design::DesignSettings> SettingsFor(const FilterDesign& design) {
    if (design.type == FilterType::kDifferentiator || design.bands.size() > design::kMaxBands) {
        return std::nullopt;
    }
    design::DesignSettings settings = RecordFor(design);
    if (!design::ValidateEdges(settings.bandCount, settings.edges)) {
        return std::nullopt;
    }
    return settings;
}

design::GeneralDesign GeneralFor(const FilterDesign& design) {
    design::GeneralDesign general;
    general.order = design.taps;
    general.symmetric = design.type == FilterType::kBandpass;
    general.form = design.type == FilterType::kDifferentiator ? design::BandForm::kDifferentiator
                                                              : design::BandForm::kConstant;
    for (const Band& band : design.bands) {
        general.bands.push_back({design::HertzToFraction(band.lower, design.sampleRate),
                                 design::HertzToFraction(band.upper, design.sampleRate),
                                 band.desired, band.weight});
    }
    general.gridDensity = design.gridDensity;
    general.maxIterations = design.maxIterations;
    return general;
}

}  // namespace zarni::library
