#include "design/coefficient_file.h"

#include <vector>

#include "design/fixed_format.h"

namespace zarni::design {
namespace {

constexpr std::int32_t kLineDecimals = 20;
constexpr std::int32_t kLineWidth = 23;

}  // namespace

std::string CoefficientLine(double value) {
    return FormatFixed(value, kLineDecimals, kLineWidth);
}

platform::WriteResult WriteCoefficientFile(const std::string& path,
                                           std::span<const double> coefficients) {
    std::vector<std::uint8_t> content;
    content.reserve(coefficients.size() * (kLineWidth + 1));
    for (const double value : coefficients) {
        const std::string line = CoefficientLine(value);
        content.insert(content.end(), line.begin(), line.end());
        content.push_back('\n');
    }
    return platform::WriteWholeFile(path, content, platform::LineEnds::kPlatformText);
}

}  // namespace zarni::design
