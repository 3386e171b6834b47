// Prints the robust exchange's designs of the shared table, of the designs the dialog's exchange
// fails and of random multiband designs: each result, then each tap as the exact bits of the
// double. Two builds that design the same filters print the same text.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "design/general_from_settings.h"
#include "design/robust/exchange.h"
#include "design/silent_reporter.h"
#include "design_examples.h"
#include "robust_designs.h"

namespace {

using namespace zarni::design;

std::uint64_t Bits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

void Dump(const char* name, const GeneralDesign& design) {
    std::vector<double> taps(static_cast<std::size_t>(design.order), 0.0);
    SilentReporter reporter;
    const ExchangeResult r = RunRobustExchange(taps, design, reporter);
    std::printf("design %s, %d taps\n", name, design.order);
    std::printf("result %d %d %s %016llx\n", static_cast<int>(r.outcome), r.iterations, r.text,
                static_cast<unsigned long long>(Bits(r.deviation)));
    for (const double tap : taps) {
        std::printf("%016llx\n", static_cast<unsigned long long>(Bits(tap)));
    }
}

}  // namespace

int main() {
    using namespace zarni::design::testing;
    for (const DesignExample& example : DesignExamples()) {
        Dump(example.name, GeneralFromSettings(example.settings));
    }
    for (const RobustExample& example : HardDesigns()) {
        Dump(example.name, example.design);
    }
    for (const RobustExample& example : RandomDesigns(12)) {
        Dump(example.name, example.design);
    }
    return 0;
}
