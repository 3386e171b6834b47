// Prints, one line per argument, the bits of x, cos x and sin x in hexadecimal for a fixed table
// of arguments: the engine's grid angles, impulse-response arguments, tiny, subnormal, near
// multiples of pi/2, huge and negative ones. Every build must print the same text.
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "design/numerics/math_constants.h"
#include "design/numerics/sincos.h"

namespace {

constexpr int kGridDivisions = 400000;
constexpr int kPerRange = 40000;

std::uint64_t gState = 0x2545F4914F6CDD1DULL;

std::uint64_t nextBits() {  // xorshift64
    gState ^= gState << 13;
    gState ^= gState >> 7;
    gState ^= gState << 17;
    return gState;
}

double between(double lo, double hi) {
    const std::uint64_t a = std::bit_cast<std::uint64_t>(lo);
    const std::uint64_t b = std::bit_cast<std::uint64_t>(hi);
    return std::bit_cast<double>(a + nextBits() % (b - a + 1));
}

void print(double x) {
    std::printf("%016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n", std::bit_cast<std::uint64_t>(x),
                std::bit_cast<std::uint64_t>(zarni::design::cos(x)),
                std::bit_cast<std::uint64_t>(zarni::design::sin(x)));
}

}  // namespace

int main() {
    for (int i = 0; i <= kGridDivisions / 2; ++i) {
        print(zarni::design::kTwoPi * (static_cast<double>(i) / kGridDivisions));
    }
    for (int i = 0; i < kPerRange; ++i) {
        const std::uint64_t taps = 3 + nextBits() % 2046;
        const double n = static_cast<double>(nextBits() % taps);
        const double k = static_cast<double>(1 + nextBits() % 4000);
        print(k * ((n - static_cast<double>(taps - 1) / 2) * zarni::design::kTwoPi /
                   static_cast<double>(taps)));
    }
    for (int i = 0; i < kPerRange; ++i) {
        const double multiple =
            static_cast<double>(1 + nextBits() % 1000000) * (zarni::design::kPi / 2);
        print(std::bit_cast<double>(std::bit_cast<std::uint64_t>(multiple) + nextBits() % 64 - 32));
    }
    for (int i = 0; i < kPerRange; ++i) {
        print(between(0x1p-1074, 0x1p-20));
    }
    for (int i = 0; i < kPerRange; ++i) {
        print(between(0x1p-20, 0x1p19));
    }
    for (int i = 0; i < kPerRange; ++i) {
        print(between(0x1p19, 0x1.fffffffffffffp1023));
    }
    for (int i = 0; i < kPerRange; ++i) {
        print(-between(0x1p-30, 0x1p40));
    }
    return 0;
}
