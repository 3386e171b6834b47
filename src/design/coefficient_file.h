#pragma once

#include <span>
#include <string>

namespace zarni::design {

// Writes the coefficient text file: one line per value, "%23.20f" and a line end (CR LF on
// Windows, as text mode writes it), nothing else. An existing file is replaced. False when the
// file could not be opened, written or closed; a file left partly written is removed.
bool WriteCoefficientFile(const std::string& path, std::span<const double> coefficients);

// The line of one coefficient, without its line end.
std::string CoefficientLine(double value);

}  // namespace zarni::design
