#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>

#include "design/design_reporter.h"

namespace zarni::design {

// The progress text of an exchange iteration: k in decimal, so it counts 0, 1, 2, ...
inline void ShowIteration(DesignReporter& reporter, std::int32_t k) {
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, k).ptr;
    reporter.ShowProgress(std::string_view(text, static_cast<std::size_t>(end - text)));
}

}  // namespace zarni::design
