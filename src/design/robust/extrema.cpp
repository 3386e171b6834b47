/*
 * Turns the error over the grid into the next reference of the exchange: grid indices in ascending
 * order whose errors alternate in sign. Both searches first collect the alternating extrema, then
 * thin any surplus down to the size of the reference span. The second search is for when the
 * extrema alone are too few: it reads the current reference as extra candidates. The reference is
 * written only in the thinning step, so a search that fails leaves it as it was, and the second
 * can follow the first.
 */
#include "design/robust/extrema.h"

#include <algorithm>
#include <cmath>

namespace zarni::design {

// Sets capacity only. The extrema number at most one per grid point, so later searches on a grid
// of this size can thin without allocating.
void RobustSearchScratch::Reserve(std::size_t gridSize) {
    found.reserve(gridSize);
    prev.reserve(gridSize);
    next.reserve(gridSize);
    heap.reserve(gridSize);
}

namespace {

constexpr std::int32_t kNone = -1;
constexpr std::int32_t kRemoved = -2;  // prev of an extremum taken out

// std::push_heap keeps the "largest" first: here the smallest |E|, the earlier one on a tie.
struct HeapOrder {
    const double* e;
    const std::int32_t* found;
    bool operator()(std::int32_t a, std::int32_t b) const {
        const double ma = std::fabs(e[found[a]]);
        const double mb = std::fabs(e[found[b]]);
        return ma > mb || (ma == mb && a > b);
    }
};

// Takes the smallest |E| out of the alternating found until R + 1 remain, and writes them to the
// reference.
void ThinToReference(const double* e, std::vector<std::int32_t>& found,
                     std::span<std::int32_t> reference, RobustSearchScratch& scratch) {
    const auto count = static_cast<std::int32_t>(found.size());
    const auto wanted = static_cast<std::int32_t>(reference.size());
    if (count == wanted) {
        std::copy(found.begin(), found.end(), reference.begin());
        return;
    }
    // The lists and the heap hold positions in found, not grid indices. prev and next link the
    // members still in play, so a removal costs no shifting.
    std::vector<std::int32_t>& prev = scratch.prev;
    std::vector<std::int32_t>& next = scratch.next;
    std::vector<std::int32_t>& heap = scratch.heap;
    prev.resize(found.size());
    next.resize(found.size());
    heap.resize(found.size());
    for (std::int32_t p = 0; p < count; ++p) {
        prev[p] = p - 1;
        next[p] = p + 1 < count ? p + 1 : kNone;
        heap[p] = p;
    }
    const HeapOrder order{e, found.data()};
    std::make_heap(heap.begin(), heap.end(), order);
    std::int32_t head = 0;
    std::int32_t tail = count - 1;
    const auto magnitude = [&](std::int32_t p) { return std::fabs(e[found[p]]); };
    const auto remove = [&](std::int32_t p) {
        (prev[p] != kNone ? next[prev[p]] : head) = next[p];
        (next[p] != kNone ? prev[next[p]] : tail) = prev[p];
        // The heap still holds this position; the mark lets the loop skip it when it surfaces.
        prev[p] = kRemoved;
    };
    std::int32_t surplus = count - wanted;
    while (surplus > 0) {
        std::pop_heap(heap.begin(), heap.end(), order);
        const std::int32_t m = heap.back();
        heap.pop_back();
        if (prev[m] == kRemoved) {
            continue;  // removed as a neighbour or an end
        }
        // An end has one neighbour, so taking it out leaves the rest alternating.
        if (m == head || m == tail) {
            remove(m);
            surplus -= 1;
        } else if (surplus >= 2) {
            // Taking out an inner member alone would leave two neighbours of one sign side by
            // side, so its smaller neighbour goes too. With magnitudes 5, 1, 3, 4, 6 and three
            // wanted, the 1 and the 3 go, and 5, 4, 6 still alternate.
            const std::int32_t left = prev[m];
            const std::int32_t right = next[m];
            remove(magnitude(right) < magnitude(left) ? right : left);
            remove(m);
            surplus -= 2;
        } else {
            // With one to lose, a pair would be one too many, so the smaller end goes and the
            // inner smallest stays: 2, 4, 1, 3 becomes 4, 1, 3.
            remove(magnitude(tail) < magnitude(head) ? tail : head);
            surplus -= 1;
        }
    }
    std::int32_t p = head;
    for (std::int32_t j = 0; j < wanted; ++j) {
        reference[j] = found[p];
        p = next[p];
    }
}

// The extrema of every band in grid order, each run of one sign collapsed to its largest |E|;
// false when the error is not a number somewhere.
bool CollectExtrema(const RobustGrid& grid, const double* e, std::vector<std::int32_t>& found) {
    found.clear();
    const std::size_t bands = grid.bandStart.size() - 1;
    // found carries over from band to band, so a run of one sign may span a band edge and still
    // gives one member.
    for (std::size_t b = 0; b < bands; ++b) {
        const std::int32_t first = grid.bandStart[b];
        const std::int32_t last = grid.bandStart[b + 1] - 1;
        for (std::int32_t i = first; i <= last; ++i) {
            const double v = e[i];
            if (v != v) {
                return false;
            }
            bool extremum = false;
            if (v > 0.0) {
                // Neighbours count only within the band, so a band's end points can be extrema.
                // The uneven comparisons take a plateau once, at its last point: 1, 3, 3, 2 gives
                // the second 3.
                extremum = (i == first || v >= e[i - 1]) && (i == last || v > e[i + 1]);
            } else if (v < 0.0) {
                extremum = (i == first || v <= e[i - 1]) && (i == last || v < e[i + 1]);
            }
            if (!extremum) {
                continue;
            }
            // One member per run of one sign: the largest |E|, the earlier on a tie.
            if (!found.empty() && (e[found.back()] > 0.0) == (v > 0.0)) {
                if (std::fabs(v) > std::fabs(e[found.back()])) {
                    found.back() = i;
                }
                continue;
            }
            found.push_back(i);
        }
    }
    return true;
}

}  // namespace

RobustSearch FindRobustReference(const RobustGrid& grid, std::span<const double> error,
                                 std::span<std::int32_t> reference, RobustSearchScratch& scratch) {
    std::vector<std::int32_t>& found = scratch.found;
    if (!CollectExtrema(grid, error.data(), found)) {
        return RobustSearch::kNotANumber;
    }
    if (found.size() < reference.size()) {
        return RobustSearch::kTooFew;
    }
    ThinToReference(error.data(), found, reference, scratch);
    return RobustSearch::kFound;
}

RobustSearch CompleteRobustReference(const RobustGrid& grid, std::span<const double> error,
                                     std::span<std::int32_t> reference,
                                     RobustSearchScratch& scratch) {
    const double* e = error.data();
    std::vector<std::int32_t>& found = scratch.found;
    if (!CollectExtrema(grid, e, found)) {
        return RobustSearch::kNotANumber;
    }
    found.insert(found.end(), reference.begin(), reference.end());
    // The sign pass and the thinning both rely on grid order; a point that is both an extremum and
    // a reference member must count once.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    const auto firstSigned =
        std::find_if(found.begin(), found.end(), [e](std::int32_t i) { return e[i] != 0.0; });
    // With zero error at every candidate there is no sign to alternate from.
    if (firstSigned == found.end()) {
        return RobustSearch::kTooFew;
    }
    // A member of error 0 takes the sign that alternates with the one before it (before the
    // first signed one, with the one after it).
    std::vector<signed char>& sign = scratch.sign;
    sign.assign(found.size(), 0);
    const auto signedAt = static_cast<std::size_t>(firstSigned - found.begin());
    sign[signedAt] = e[*firstSigned] > 0.0 ? 1 : -1;
    // Everything before the first signed member is zero, so signs are filled in backwards. Errors
    // 0, 0, -2, 0, 3 get the signs -, +, -, +, +, and the last two then collapse to the 3.
    for (std::size_t k = signedAt; k-- > 0;) {
        sign[k] = static_cast<signed char>(-sign[k + 1]);
    }
    for (std::size_t k = signedAt + 1; k < found.size(); ++k) {
        const double v = e[found[k]];
        sign[k] = v > 0.0 ? 1 : (v < 0.0 ? -1 : static_cast<signed char>(-sign[k - 1]));
    }
    // Compacts in place: kept never passes k, so no unread entry is overwritten. Runs are judged
    // by sign rather than by the error, which says nothing for a zero member.
    std::size_t kept = 0;
    for (std::size_t k = 0; k < found.size(); ++k) {
        if (kept > 0 && sign[kept - 1] == sign[k]) {
            if (std::fabs(e[found[k]]) > std::fabs(e[found[kept - 1]])) {
                found[kept - 1] = found[k];
            }
            continue;
        }
        found[kept] = found[k];
        sign[kept] = sign[k];
        ++kept;
    }
    found.resize(kept);
    if (found.size() < reference.size()) {
        return RobustSearch::kTooFew;
    }
    ThinToReference(e, found, reference, scratch);
    return RobustSearch::kFound;
}

}  // namespace zarni::design
