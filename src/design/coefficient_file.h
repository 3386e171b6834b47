#pragma once

#include <span>
#include <string>

#include "platform/whole_file.h"

namespace zarni::design {

// Writes the coefficient text file: one line per value, "%23.20f" and a line end (CR LF on
// Windows, as text mode writes it), nothing else. An existing file is replaced only by the whole
// new one; a failure leaves it as it was and says why.
platform::WriteResult WriteCoefficientFile(const std::string& path,
                                           std::span<const double> coefficients);

// The line of one coefficient, without its line end.
std::string CoefficientLine(double value);

}  // namespace zarni::design
