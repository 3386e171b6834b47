#include "design/band_values.h"

#include "design/differentiator_weighting.h"

namespace zarni::design {

namespace {

const BandCurves kConstantBand;

}  // namespace

const BandCurves& CurvesOf(const GeneralDesign& design, std::size_t band) {
    return band < design.curves.size() ? design.curves[band] : kConstantBand;
}

bool DividesByFrequency(const GeneralDesign& design, std::size_t band) {
    const GeneralBand& g = design.bands[band];
    switch (design.form) {
        case BandForm::kConstant:
            return false;
        case BandForm::kDialogDifferentiator:
            return g.desired > kDifferentiatorStopLevel;
        case BandForm::kDifferentiator:
            return CurvesOf(design, band).desired == nullptr && g.desired > 0.0;
    }
    return false;
}

BandValues BandValuesAt(const GeneralDesign& design, std::size_t band, double f) {
    const GeneralBand& g = design.bands[band];
    const BandCurves& curves = CurvesOf(design, band);
    BandValues v{g.desired, g.weight};
    if (curves.desired != nullptr) {
        v.desired = CurveValue(*curves.desired, g.lower, g.upper, f);
    } else if (design.form == BandForm::kDifferentiator) {
        v.desired = g.desired * f;
    }
    if (curves.weight != nullptr) {
        v.weight = CurveValue(*curves.weight, g.lower, g.upper, f);
    } else if (DividesByFrequency(design, band)) {
        v.weight = v.weight / f;
    }
    return v;
}

bool BandVaries(const GeneralDesign& design, std::size_t band) {
    const BandCurves& curves = CurvesOf(design, band);
    return curves.desired != nullptr || curves.weight != nullptr;
}

bool BandConstant(const GeneralDesign& design, std::size_t band) {
    return !BandVaries(design, band) && design.form != BandForm::kDifferentiator &&
           !DividesByFrequency(design, band);
}

bool CurvesValid(const GeneralDesign& design) {
    if (!design.curves.empty() && design.curves.size() != design.bands.size()) {
        return false;
    }
    for (const BandCurves& curves : design.curves) {
        if ((curves.desired != nullptr && !CurveValid(*curves.desired, false)) ||
            (curves.weight != nullptr && !CurveValid(*curves.weight, true))) {
            return false;
        }
    }
    return true;
}

bool HasFunctionCurve(const GeneralDesign& design) {
    for (const BandCurves& curves : design.curves) {
        for (const auto* curve : {curves.desired.get(), curves.weight.get()}) {
            if (curve != nullptr && curve->kind == CurveKind::kFunction) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace zarni::design
