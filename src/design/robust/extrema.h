#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "design/robust/grid.h"

namespace zarni::design {

// Storage of one search, sized once per design so that the loop does not allocate.
struct RobustSearchScratch {
    std::vector<std::int32_t> found;  // grid indices of the extrema, G at most
    std::vector<std::int32_t> prev;   // previous live extremum, -1 before the first
    std::vector<std::int32_t> next;   // next live extremum, -1 after the last
    std::vector<std::int32_t> heap;   // positions in found, smallest |E| first
    std::vector<signed char> sign;    // +1 or -1 per member of found, in a completed search

    void Reserve(std::size_t gridSize);
};

// How a search ended.
enum class RobustSearch {
    kFound,
    kTooFew,      // fewer than R + 1 alternating extrema
    kNotANumber,  // the error is not a number at some point
};

// The next reference from the error over the grid. Every band is searched alone: a point is an
// extremum where its error is not 0 and no smaller in magnitude, of the same sign, than its left
// neighbour and larger than its right one; at a band's ends the missing neighbour sets no
// condition, so a band edge is an extremum when the error grows towards it (as the classic
// program admits the ends of its bands). Each run of extrema of one sign keeps only its largest
// |E| (the earlier on a tie), so they alternate. While more than R + 1 remain, the smallest |E|
// goes: alone at either end; inside, together with its smaller neighbour (the earlier on a tie),
// which keeps the alternation; and when only one is too many and the smallest is inside, the end
// with the smaller |E| (the first on a tie). O(K log K) for K extrema.
RobustSearch FindRobustReference(const RobustGrid& grid, std::span<const double> error,
                                 std::span<std::int32_t> reference, RobustSearchScratch& scratch);

// The search again where it found too few, with the members of the current reference among the
// extrema, as the classic exchange keeps a member nothing replaces. A member whose error is 0 (a
// reference whose deviation came out 0, such as two nodes where every basis function takes the
// same values) takes the sign that alternates with the member before it, or before the first
// signed one with the one after it; then runs of one sign collapse and the smallest |E| go as in
// FindRobustReference.
RobustSearch CompleteRobustReference(const RobustGrid& grid, std::span<const double> error,
                                     std::span<std::int32_t> reference,
                                     RobustSearchScratch& scratch);

}  // namespace zarni::design
