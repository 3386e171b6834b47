#include "design/coefficient_file.h"

#include <cstdio>

#include "design/fixed_format.h"

namespace zarni::design {
namespace {

constexpr std::int32_t kLineDecimals = 20;
constexpr std::int32_t kLineWidth = 23;

}  // namespace

std::string CoefficientLine(double value) {
    return FormatFixed(value, kLineDecimals, kLineWidth);
}

bool WriteCoefficientFile(const std::string& path, std::span<const double> coefficients) {
    std::string content;
    content.reserve(coefficients.size() * (kLineWidth + 1));
    for (const double value : coefficients) {
        content += CoefficientLine(value);
        content += '\n';
    }
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace zarni::design
