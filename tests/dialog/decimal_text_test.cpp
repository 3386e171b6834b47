#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "dialog/decimal_text.h"

namespace zarni::dialog {
namespace {

// The parser's value for a text beyond the double range: the largest finite double of its sign.
double Saturated(double value) {
    constexpr double kLargest = std::numeric_limits<double>::max();
    return std::isinf(value) ? std::copysign(kLargest, value) : value;
}

struct LongTextCase {
    const char* name;
    const char* head;     // before the run of zeros
    std::size_t zeros;    // length of the run
    const char* tail;     // after it
    const char* reduced;  // the same number, written short
};

// Texts far longer than any field holds, whose digit count alone reaches past the double range:
// where the first significant digit sits and the exponent together decide the value.
TEST(DecimalTextTest, LongMantissasReadAsTheirShortEquivalents) {
    constexpr std::size_t kRun = 200000;
    const std::string nines(30, '9');
    const LongTextCase cases[] = {
        {"one with many zeros, tiny exponent", "1", kRun, "e-1000000", "1e-800000"},
        {"small fraction, huge exponent", "0.", kRun, "1e1000000", "1e799999"},
        {"negative, below the smallest", "-1", kRun, "e-1000000", "-1e-800000"},
        {"negative, beyond the largest", "-0.", kRun, "1e1000000", "-1e799999"},
        {"just below the smallest", "1", kRun, "e-200400", "1e-400"},
        {"just beyond the largest", "0.", kRun, "1e200400", "1e200399"},
        {"back in range from above", "1", kRun, "e-200000", "1"},
        {"back in range from below", "0.", kRun, "15e200001", "1.5"},
        {"smallest normal", "1", kRun, "e-200308", "1e-308"},
        {"leading zeros only, huge exponent", "0", kRun, "7e1000000", "7e1000000"},
    };
    for (const LongTextCase& c : cases) {
        const std::string text = c.head + std::string(c.zeros, '0') + c.tail;
        const double expected = Saturated(std::strtod(c.reduced, nullptr));
        const double read = ReadLeadingNumber(text);
        EXPECT_EQ(read, expected) << c.name;
        EXPECT_EQ(std::signbit(read), std::signbit(expected)) << c.name;
    }
    // Exponents of more digits than any counter holds saturate at the side they point to.
    for (const std::string& text :
         {"1e" + nines, "1e-" + nines, "-1e" + nines, "0.001e-" + nines}) {
        const double expected = Saturated(std::strtod(text.c_str(), nullptr));
        EXPECT_EQ(ReadLeadingNumber(text), expected) << text;
        EXPECT_EQ(std::signbit(ReadLeadingNumber(text)), std::signbit(expected)) << text;
    }
}

}  // namespace
}  // namespace zarni::dialog
