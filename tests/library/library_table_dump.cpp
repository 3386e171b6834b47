// Prints the library's designs as exact bit patterns: taps, |delta|, the report's largest
// weighted error, with the path and outcome. The cross build runs it under Wine and requires the
// native build's output byte for byte.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "zarni/zarni.h"

namespace {

// One row of the dump: the label its header line prints and the design to run. Rows print in the
// vector's order, so adding or moving one changes the output that the builds are compared by.
struct Entry {
    const char* name;
    zarni::FilterDesign design;
};

// Settings without a parameter here keep the FilterDesign defaults. At the default rate of 1 the
// edges are fractions of the rate, up to 0.5.
zarni::FilterDesign Make(std::int32_t taps, zarni::FilterType type, std::vector<zarni::Band> bands,
                         double sampleRate = 1.0) {
    zarni::FilterDesign d;
    d.taps = taps;
    d.type = type;
    d.bands = std::move(bands);
    d.sampleRate = sampleRate;
    return d;
}

// Copies the object representation, so values that look alike in decimal still differ, and so do
// 0.0 and -0.0; 1.0 gives 3ff0000000000000.
std::uint64_t Bits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

int main() {
    using zarni::FilterType;
    const FilterType bandpass = FilterType::kBandpass;
    std::vector<Entry> entries = {
        {"default high-pass", Make(75, bandpass, {{0, 5000, 0, 1}, {9000, 22050, 1, 1}}, 44100)},
        {"band-pass 63, the robust fallback",
         Make(63, bandpass, {{0, 1740, 0, 1}, {2000, 5000, 1, 1}, {5260, 11025, 0, 1}}, 22050)},
        {"Hilbert 0.1 to 0.4", Make(31, FilterType::kHilbert, {{0.1, 0.4, 1, 1}})},
        {"Hilbert 255",
         Make(255, FilterType::kHilbert, {{0, 0.02, 0, 1}, {0.05, 0.45, 1, 1}, {0.48, 0.5, 0, 1}})},
        {"differentiator", Make(32, FilterType::kDifferentiator, {{0, 0.45, 1, 1}})},
        {"first edge above 0", Make(61, bandpass, {{0.02, 0.2, 1, 1}, {0.26, 0.5, 0, 1}})},
        {"seven bands", Make(101, bandpass,
                             {{0, .05, 0, 1},
                              {.07, .1, 1, 1},
                              {.12, .15, 0, 1},
                              {.17, .2, 1, 2},
                              {.22, .3, 0, 1},
                              {.32, .4, 1, 1},
                              {.42, .5, 0, 3}})},
        {"low-pass 2047, 3/N",
         Make(2047, bandpass, {{0, 0.2, 1, 1}, {0.2 + 3.0 / 2047, 0.5, 0, 1}})},
    };
    // A copy, so the push_back below may reallocate entries without touching it.
    zarni::FilterDesign limited = entries[0].design;
    limited.maxIterations = 3;
    limited.method = zarni::Method::kSpecified;
    entries.push_back({"three iterations", limited});

    for (const Entry& e : entries) {
        const zarni::DesignResult r = zarni::Design(e.design);
        // %016 pads the patterns with zeros to 16 hex digits, and PRIx64 supplies the length
        // modifier that the platform's 64-bit type needs.
        std::printf("%s: path %d outcome %d fell back %d iterations %d |delta| %016" PRIx64
                    " error %016" PRIx64 " %s\n",
                    e.name, static_cast<int>(r.path), static_cast<int>(r.outcome),
                    r.fellBack ? 1 : 0, static_cast<int>(r.iterations), Bits(r.deviation),
                    Bits(r.largestWeightedError), r.text.c_str());
        // One line per tap; a result without taps prints its header line alone.
        for (const double tap : r.taps) {
            std::printf("%016" PRIx64 "\n", Bits(tap));
        }
    }
    return 0;
}
