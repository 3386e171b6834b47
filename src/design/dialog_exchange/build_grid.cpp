#include "design/dialog_exchange/build_grid.h"

#include "design/band_points.h"
#include "design/design_failure.h"
#include "design/failure_texts.h"

namespace zarni::design {

namespace {

[[noreturn]] void Fail(DesignReporter& reporter, const char* text) {
    reporter.ShowProgress("100%");
    throw DesignFailure(text);
}

}  // namespace

void BuildGrid(Workspace& workspace, const DesignCase& design, DesignSettings& run,
               DesignReporter& reporter) {
    const std::int32_t r = design.r;
    const std::int32_t bandCount = run.bandCount;
    const bool symmetric = design.symmetric;
    double* edges = run.edges;
    if (r <= 0 || design.gridDensity <= 0 || bandCount > kMaxBands || design.gridSize <= 0 ||
        static_cast<std::uint64_t>(design.gridSize) > workspace.gridFreq.size()) {
        Fail(reporter, kGridBuilderText);
    }
    double* freq = workspace.gridFreq.data();
    double* desiredAt = workspace.gridDesired.data();
    double* weightAt = workspace.gridWeight.data();

    const std::int64_t gridSize = design.gridSize;
    const double spacing = GridSpacing(r, design.gridDensity);
    edges[0] = RaisedFirstEdge(edges[0], spacing, symmetric);
    std::int64_t i = 0;
    for (int b = 0; b < bandCount; ++b) {
        if (i >= gridSize) {
            Fail(reporter, kOutOfBoundText);
        }
        freq[i] = edges[2 * b];
        const auto points = BandPoints(edges[2 * b], edges[2 * b + 1], spacing);
        if (!points) {
            Fail(reporter, kGridBuilderText);
        }
        double f = edges[2 * b];
        for (std::int64_t n = 0; n < *points; ++n) {
            if (i >= gridSize) {
                Fail(reporter, kOutOfMemoryText);
            }
            desiredAt[i] = run.desired[b];
            weightAt[i] = run.weights[b];
            freq[i] = f;
            f = f + spacing;
            i = i + 1;
        }
        // The last point written moves onto this band's upper edge, even when it belongs to the
        // band before; before the first point is written there is nothing to move.
        if (i > 0) {
            freq[i - 1] = edges[2 * b + 1];
        }
    }
    if (!symmetric && design.oddLength && freq[gridSize - 1] > 0.5 - spacing) {
        freq[gridSize - 1] = 0.5 - spacing;
    }
}

}  // namespace zarni::design
