#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "design/design_settings.h"
#include "design/exchange_result.h"

namespace zarni::design::testing {

struct DesignExample {
    const char* name;
    DesignSettings settings;
};

// The defaults of a new instance at the given sample rate: a high-pass, stop band to 5000 Hz,
// pass band from 9000 Hz.
DesignSettings DefaultSettings(double sampleRate);

// Designs of every case, shared by the tests and the cross-build comparison program.
std::vector<DesignExample> DesignExamples();

// The settings of the example of that name; the example must exist.
const DesignSettings& Example(std::string_view name);

// Outcome of one RunExchange on copies of the settings.
struct DesignOutcome {
    std::vector<std::string> calls;  // the reports, as RecordingReporter writes them
    std::vector<double> taps;        // N values, NaN where the run wrote nothing
    std::string failure;             // text of a DesignFailure that left RunExchange, else empty
    ExchangeResult result;           // what RunExchange returned; failed after a DesignFailure
};

DesignOutcome RunExample(const DesignSettings& settings);

}  // namespace zarni::design::testing
