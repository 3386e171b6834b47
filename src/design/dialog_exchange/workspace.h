#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "design/work_bound.h"

namespace zarni::design {

// Prepare gives back an array's storage when it holds more than this many times the elements the
// design needs, and more than kKeptBytes: one huge design does not keep its memory for the next.
inline constexpr std::size_t kKeptFactor = 4;
inline constexpr std::size_t kKeptBytes = std::size_t{1} << 20;

// Bytes that Prepare would hold for G grid points and R + 1 nodes.
std::uint64_t WorkspaceBytes(std::int64_t gridSize, std::int32_t r);

// The work arrays of the exchange. One object per process (DesignWorkspace); every design empties
// and sizes it once, so the exchange loop never allocates.
struct Workspace {
    // Grid, G elements each.
    std::vector<double> gridFreq;     // cycles per sample, 0 to 0.5, ascending within a band
    std::vector<double> gridDesired;  // desired value, divided by Q(f) once adjusted
    std::vector<double> gridWeight;   // weight, multiplied by Q(f) once adjusted
    std::vector<double> gridError;    // weighted error of the current approximation
    std::vector<double> gridCos;      // cos(2 pi gridFreq), once per design
    // Nodes, R + 1 elements each.
    std::vector<std::int32_t> extremal;  // grid indices of the extremal set, ascending
    std::vector<double> nodeCos;         // cos(2 pi f) at each extremal frequency
    std::vector<double> baryWeight;      // barycentric weight of each node
    std::vector<double> nodeValue;       // value of the approximation at each node
    std::vector<double> tapSample;       // amplitude at k / N, k = 0 ... N / 2
    std::vector<double> tapSeries;       // the finished taps as a series (TapAmplitude)
    // Local extrema of one search; room for G, so a search never allocates.
    std::vector<std::int32_t> foundExtrema;
    // Scratch of PruneExtrema, positions in foundExtrema: G elements, the tree 2 G.
    std::vector<std::int32_t> pruneNext;    // next live entry, -1 after the last
    std::vector<std::int32_t> prunePrev;    // previous live entry, -1 before the first
    std::vector<std::int32_t> pruneTree;    // tournament tree of the live entries
    std::vector<std::int32_t> pruneBreaks;  // entries followed by one of the same sign
    double deviation = 0.0;                 // signed deviation delta of the last interpolation
    // Largest |weight x desired| at the points whose Q(f) x weight is below the smallest normal
    // double (AdjustGrid): the exchange cannot weigh their error, nor the tap check measure it.
    double hiddenError = 0.0;

    // Empties every array, then sizes the grid arrays to gridSize and the node arrays to r + 1,
    // all 0, giving back storage far above that need (kKeptFactor). Throws std::bad_alloc, before
    // anything is allocated, when the arrays would exceed kMaxWorkspaceBytes. Needs gridSize > 0
    // and r > 0.
    void Prepare(std::int64_t gridSize, std::int32_t r);
};

// The process-wide workspace: one design at a time in the whole process.
Workspace& DesignWorkspace();

}  // namespace zarni::design
