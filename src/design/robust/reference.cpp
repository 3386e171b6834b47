/*
 * Chooses which grid points form the reference, in two stages: how many members each band gets,
 * then where they sit inside it. SpreadOverBands does both from the grid alone. To start from a
 * shorter design, PredictScaledCounts sorts that design's frequencies into bands and leaves them
 * with the new counts in a ScaledSeed; ResampleReference then turns the frequencies into indices,
 * so it has to run second. It takes its counts as a separate argument, not from the seed.
 */
#include "design/robust/reference.h"

#include <algorithm>
#include <vector>

namespace zarni::design {

namespace {

// The grid index nearest to f among first ... last (last >= first).
std::int32_t NearestIndex(const RobustGrid& grid, double f, std::int32_t first, std::int32_t last) {
    const auto begin = grid.freq.begin() + first;
    const auto end = grid.freq.begin() + last + 1;
    const auto above = std::lower_bound(begin, end, f);
    if (above == begin) {
        return first;
    }
    if (above == end) {
        return last;
    }
    const auto below = above - 1;
    // A tie goes to the lower point: 0.375 between 0.25 and 0.5 gives the index of 0.25.
    return static_cast<std::int32_t>((f - *below <= *above - f ? below : above) -
                                     grid.freq.begin());
}

// The band of grid index i.
std::size_t BandOf(const RobustGrid& grid, std::int32_t i) {
    // The entry after the last band's start is that band's end. With entries 0, 5, 9, index 4
    // gives band 0 and index 5 gives band 1.
    const auto after = std::upper_bound(grid.bandStart.begin(), grid.bandStart.end(), i);
    return static_cast<std::size_t>(after - grid.bandStart.begin()) - 1;
}

// Strictly ascending within 0 ... G - 1, as close to the given indices as that allows.
void MakeAscending(std::vector<std::int32_t>& indices, std::int32_t gridSize) {
    const auto count = static_cast<std::int32_t>(indices.size());
    // Going up, repeats are pushed to higher indices and may run past the grid; going down, the
    // tail is pulled back under its end. In a grid of 6, the indices 4 5 5 5 become 4 5 6 7 and
    // then 2 3 4 5. More indices than grid points would drive the first ones below 0.
    for (std::int32_t j = 1; j < count; ++j) {
        indices[j] = std::max(indices[j], indices[j - 1] + 1);
    }
    for (std::int32_t j = count - 1; j >= 0; --j) {
        const std::int32_t ceiling = j + 1 < count ? indices[j + 1] - 1 : gridSize - 1;
        indices[j] = std::min(indices[j], ceiling);
    }
}

}  // namespace

bool SpreadOverBands(const RobustGrid& grid, std::span<std::int32_t> reference) {
    const auto total = static_cast<std::int64_t>(reference.size());
    const std::int64_t gridSize = grid.Size();
    if (gridSize < total) {
        return false;
    }
    const std::size_t bands = grid.bandStart.size() - 1;
    std::vector<std::int64_t> points(bands);
    std::int64_t edgePoints = 0;
    for (std::size_t b = 0; b < bands; ++b) {
        points[b] = grid.bandStart[b + 1] - grid.bandStart[b];
        edgePoints += std::min<std::int64_t>(points[b], 2);
    }
    // Both edges of every band while the reference has room for them.
    const bool edges = total >= edgePoints;
    std::vector<double> share(bands);
    std::vector<std::int64_t> count(bands);
    std::int64_t sum = 0;
    for (std::size_t b = 0; b < bands; ++b) {
        share[b] = static_cast<double>(total) * static_cast<double>(points[b]) /
                   static_cast<double>(gridSize);
        const std::int64_t least = edges ? std::min<std::int64_t>(points[b], 2) : 0;
        // Truncation can leave the sum short of the total, and lifting small bands to their edge
        // points can push it over; the loop below corrects either.
        count[b] = std::clamp(static_cast<std::int64_t>(share[b]), least, points[b]);
        sum += count[b];
    }
    // Largest remainders first; each step moves one point, and the counts stay within the bands.
    while (sum != total) {
        // Some band can always move: the grid has at least total points, and the lower limits add
        // up to no more than total. Shares of 7.5 and 2.5 for a total of 10 start as 7 and 2; the
        // remainders tie, the earlier band wins, and the counts end as 8 and 2.
        std::size_t pick = bands;
        double best = 0.0;
        for (std::size_t b = 0; b < bands; ++b) {
            const std::int64_t least = edges ? std::min<std::int64_t>(points[b], 2) : 0;
            const bool movable = sum < total ? count[b] < points[b] : count[b] > least;
            const double gain = sum < total ? share[b] - static_cast<double>(count[b])
                                            : static_cast<double>(count[b]) - share[b];
            if (movable && (pick == bands || gain > best)) {
                pick = b;
                best = gain;
            }
        }
        const std::int64_t step = sum < total ? 1 : -1;
        count[pick] += step;
        sum += step;
    }
    std::size_t j = 0;
    for (std::size_t b = 0; b < bands; ++b) {
        const std::int64_t first = grid.bandStart[b];
        for (std::int64_t t = 0; t < count[b]; ++t) {
            // A single member takes the lower edge, which also avoids a division by 0. With 8
            // points and 4 members the offsets are 0, 2, 4, 7; none repeats, because the count
            // stays within the points.
            const std::int64_t offset = count[b] == 1 ? 0 : t * (points[b] - 1) / (count[b] - 1);
            reference[j++] = static_cast<std::int32_t>(first + offset);
        }
    }
    return true;
}

bool PredictScaledCounts(const RobustGrid& grid, std::span<const double> halfFreq,
                         std::span<const std::int64_t> halfCounts,
                         std::span<const std::int64_t> seedCounts, std::int64_t total,
                         ScaledSeed& seed) {
    const std::int32_t gridSize = grid.Size();
    if (gridSize < total) {
        return false;
    }
    const std::size_t bands = grid.bandStart.size() - 1;
    std::vector<std::vector<double>>& inBand = seed.inBand;
    inBand.assign(bands, {});
    for (const double f : halfFreq) {
        const std::int32_t i = NearestIndex(grid, f, 0, gridSize - 1);
        inBand[BandOf(grid, i)].push_back(grid.freq[i]);
    }
    // The count of each band on the line through the shorter designs' counts, or in proportion.
    const auto halfTotal = static_cast<double>(halfFreq.size());
    double seedTotal = 0.0;
    for (const std::int64_t m : seedCounts) {
        seedTotal += static_cast<double>(m);
    }
    // The line needs both count lists to have one entry per band and the seed's total to be the
    // smaller one, which keeps the divisor of the slope above 0.
    const bool line = halfCounts.size() == bands && seedCounts.size() == bands && seedTotal > 0.0 &&
                      seedTotal < halfTotal;
    std::vector<double> share(bands);
    std::vector<std::int64_t>& count = seed.counts;
    count.assign(bands, 0);
    std::int64_t sum = 0;
    for (std::size_t b = 0; b < bands; ++b) {
        const auto m = static_cast<std::int64_t>(inBand[b].size());
        const std::int64_t points = grid.bandStart[b + 1] - grid.bandStart[b];
        if (m == 0) {
            share[b] = 0.0;  // nothing to resample
        } else if (line) {
            const auto half = static_cast<double>(halfCounts[b]);
            const double slope =
                (half - static_cast<double>(seedCounts[b])) / (halfTotal - seedTotal);
            // A band that grew from 8 to 15 members while the totals went from 20 to 40 has slope
            // 0.35, so a total of 80 gives 15 + 0.35 x 40 = 29. A band that shrank could fall
            // below 0, hence the limit.
            share[b] = std::max(half + slope * (static_cast<double>(total) - halfTotal), 0.0);
        } else {
            share[b] = static_cast<double>(m) * static_cast<double>(total) / halfTotal;
        }
        count[b] = std::min(static_cast<std::int64_t>(share[b]), points);
        sum += count[b];
    }
    while (sum != total) {
        std::size_t pick = bands;
        double best = 0.0;
        for (std::size_t b = 0; b < bands; ++b) {
            const std::int64_t points = grid.bandStart[b + 1] - grid.bandStart[b];
            // Only bands with seed frequencies may grow, since the resampling has nothing to work
            // from in the others. Bands with two members or fewer don't shrink.
            const bool movable = sum < total ? count[b] < points && !inBand[b].empty()
                                             : count[b] > std::min<std::int64_t>(2, count[b]);
            const double gain = sum < total ? share[b] - static_cast<double>(count[b])
                                            : static_cast<double>(count[b]) - share[b];
            if (movable && (pick == bands || gain > best)) {
                pick = b;
                best = gain;
            }
        }
        // Unlike in SpreadOverBands, a large enough grid is no guarantee here: free points in
        // bands without seed frequencies can't be used. The seed then keeps counts that miss the
        // total.
        if (pick == bands) {
            return false;
        }
        const std::int64_t step = sum < total ? 1 : -1;
        count[pick] += step;
        sum += step;
    }
    return true;
}

void ResampleReference(const RobustGrid& grid, const ScaledSeed& seed,
                       std::span<const std::int64_t> counts, std::span<std::int32_t> reference) {
    const std::size_t bands = grid.bandStart.size() - 1;
    const std::vector<std::vector<double>>& inBand = seed.inBand;
    // Within a band the frequencies, as a function of their position, are resampled at the new
    // count by linear interpolation: the edges stay, the ripples split evenly.
    std::vector<std::int32_t> indices;
    indices.reserve(reference.size());
    for (std::size_t b = 0; b < bands; ++b) {
        const std::vector<double>& old = inBand[b];
        const auto m = static_cast<std::int64_t>(old.size());
        const std::int32_t first = grid.bandStart[b];
        const std::int32_t last = grid.bandStart[b + 1] - 1;
        for (std::int64_t t = 0; t < counts[b]; ++t) {
            double f = old[0];
            if (counts[b] > 1 && m > 1) {
                const double u = static_cast<double>(t) * static_cast<double>(m - 1) /
                                 static_cast<double>(counts[b] - 1);
                // For 3 old frequencies and 5 new members, u runs 0, 0.5, 1, 1.5, 2. At the last
                // one the cap keeps i at 1 with frac 1, which gives the upper edge without reading
                // past the end of old.
                const auto i = std::min(static_cast<std::int64_t>(u), m - 2);
                const double frac = u - static_cast<double>(i);
                f = old[i] + frac * (old[i + 1] - old[i]);
            }
            // Several members can land on one grid point where the old frequencies lie close
            // together; MakeAscending separates them afterwards.
            indices.push_back(NearestIndex(grid, f, first, last));
        }
    }
    MakeAscending(indices, grid.Size());
    std::copy(indices.begin(), indices.end(), reference.begin());
}

}  // namespace zarni::design
