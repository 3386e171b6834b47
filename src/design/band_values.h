#pragma once

#include <cstddef>

#include "design/general_design.h"

namespace zarni::design {

// D(f) and W(f) of one band, before the case factor of the symmetry.
struct BandValues {
    double desired = 0.0;
    double weight = 0.0;
};

// Whether the band's weight is divided by f: the dialog's differentiator where desired is above
// its stop level, the differentiator where a constant desired slope is above 0.
bool DividesByFrequency(const GeneralDesign& design, std::size_t band);

// D(f) and W(f) by the band form, a curve in place of a constant where the band has one: the
// differentiator's constant desired slope gives desired * f, a desired curve gives D itself; a
// weight curve gives W itself, a constant weight is divided by f where DividesByFrequency says.
BandValues BandValuesAt(const GeneralDesign& design, std::size_t band, double f);

// The band's curves; both empty for a constant band.
const BandCurves& CurvesOf(const GeneralDesign& design, std::size_t band);

// Whether a band has a desired or weight curve.
bool BandVaries(const GeneralDesign& design, std::size_t band);

// Whether BandValuesAt gives the band's own desired value and weight at every f: no curve, no
// slope and no weight divided by f.
bool BandConstant(const GeneralDesign& design, std::size_t band);

// Whether every curve can be evaluated (CurveValid) and there is none or one entry per band.
bool CurvesValid(const GeneralDesign& design);

// Whether a curve of the design is a function, which is called on the designing thread only.
bool HasFunctionCurve(const GeneralDesign& design);

}  // namespace zarni::design
