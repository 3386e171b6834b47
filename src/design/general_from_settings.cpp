#include "design/general_from_settings.h"

namespace zarni::design {

GeneralDesign GeneralFromSettings(const DesignSettings& settings) {
    GeneralDesign design;
    design.order = settings.order;
    design.symmetric = settings.filterType == kFilterMultiband;
    design.form = settings.filterType == kFilterDifferentiator ? BandForm::kDialogDifferentiator
                                                               : BandForm::kConstant;
    // A count the record cannot hold leaves no band, which the robust exchange refuses.
    const int count =
        settings.bandCount >= 1 && settings.bandCount <= kMaxBands ? settings.bandCount : 0;
    for (int b = 0; b < count; ++b) {
        design.bands.push_back({settings.edges[2 * b], settings.edges[2 * b + 1],
                                settings.desired[b], settings.weights[b]});
    }
    design.gridDensity = settings.gridDensity;
    design.maxIterations = kSettingsMaxIterations;
    // The dialog's designs keep the optimum of their grid, and with it their bits.
    design.continuous = false;
    return design;
}

}  // namespace zarni::design
