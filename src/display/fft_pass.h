#pragma once

#include <cstddef>

#include "display/fft.h"

namespace zarni::display {

// Stages `half` and 2 half together on the points a, b = a + half, c = a + 2 half and
// d = a + 3 half: (a, b) and (c, d) with the first stage's twiddle k, then (a, c) and (b, d) with
// the second stage's twiddles k and k + half. Ops is one register width: its Register holds
// Ops::kPoints neighbouring points, Load, Store and Butterfly work on it, and the twiddle sources'
// At(k) give the factors of twiddles k to k + kPoints - 1.
template <typename Ops, typename Twiddles>
void RadixFourPass(Complex* data, std::size_t n, std::size_t half, const Twiddles& first,
                   const Twiddles& second) {
    using Lanes = typename Ops::Lanes;
    const auto four = [half](Complex* a, const Lanes& f1, const Lanes& f2, const Lanes& f3) {
        typename Ops::Register p0 = Ops::Load(a);
        typename Ops::Register p1 = Ops::Load(a + half);
        typename Ops::Register p2 = Ops::Load(a + 2 * half);
        typename Ops::Register p3 = Ops::Load(a + 3 * half);
        Ops::Butterfly(p0, p1, f1);
        Ops::Butterfly(p2, p3, f1);
        Ops::Butterfly(p0, p2, f2);
        Ops::Butterfly(p1, p3, f3);
        Ops::Store(a, p0);
        Ops::Store(a + half, p1);
        Ops::Store(a + 2 * half, p2);
        Ops::Store(a + 3 * half, p3);
    };
    if (4 * half * half < n) {
        // More groups than twiddles: each k's twiddles are set up once.
        for (std::size_t k = 0; k < half; k += Ops::kPoints) {
            const Lanes f1 = first.At(k);
            const Lanes f2 = second.At(k);
            const Lanes f3 = second.At(k + half);
            for (Complex* a = data + k; a < data + n; a += 4 * half) {
                four(a, f1, f2, f3);
            }
        }
        return;
    }
    for (Complex* group = data; group < data + n; group += 4 * half) {
        for (std::size_t k = 0; k < half; k += Ops::kPoints) {
            four(group + k, first.At(k), second.At(k), second.At(k + half));
        }
    }
}

}  // namespace zarni::display
