// Designs a low-pass filter through the installed library; exits 0 when it is level and its
// refusals name their field.
#include <cstdio>

#include <zarni/zarni.h>

// The package asks for C++17, so a consumer that asks for C++17 is compiled as C++17.
static_assert(__cplusplus == 201703L, "the package raised the consumer's C++ standard");

int main() {
    zarni::FilterDesign design;
    design.taps = 101;
    design.sampleRate = 48000;
    design.bands = {{0, 8000, 1, 1}, {10000, 24000, 0, 1}};
    const zarni::DesignResult result = zarni::Design(design);
    std::printf("%zu taps, |delta| %.6g, %s\n", result.taps.size(), result.deviation,
                result.text.c_str());
    if (result.outcome != zarni::Outcome::kLevel || result.taps.size() != 101) {
        return 1;
    }
    design.sampleRate = -1;
    try {
        zarni::Design(design);
    } catch (const zarni::DesignError& error) {
        std::printf("refused: %s\n", error.what());
        return error.field() == "sampleRate" ? 0 : 1;
    }
    return 1;
}
