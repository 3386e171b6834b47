#pragma once

#include <cstdint>

namespace zarni::design {

// Which exchange designs a run's taps.
enum class DesignMethod : std::int32_t {
    kAuto = 0,       // the specified exchange, the robust one where it fails
    kSpecified = 1,  // the exchange as the dialog's engine defines it, alone
    kRobust = 2,     // the robust exchange alone
};

// How an exchange ended.
enum class ExchangeOutcome : std::int32_t {
    kLevel = 0,           // "OK..": the error at the extremal set is level
    kStopped = 1,         // "Stopped..": a stop request ended the loop
    kIterationLimit = 2,  // "Results may be bad.": not level within the iteration limit
    kBroken = 3,          // "Results may be bad.": level, but the taps or delta prove it wrong
    kFailed = 4,          // a failure text; no taps designed
};

// What one exchange returns to its caller.
struct ExchangeResult {
    bool designed = false;        // the taps were designed (also after a stop or the limit)
    double deviation = 0.0;       // |delta| of the last interpolation, >= 0
    std::int32_t iterations = 0;  // exchange iterations run, 0 to the iteration limit
    ExchangeOutcome outcome = ExchangeOutcome::kFailed;
    const char* text = "";                         // the status text shown, a string literal
    DesignMethod path = DesignMethod::kSpecified;  // the exchange that designed the taps
    bool fellBack = false;   // the robust exchange ran after the specified one failed
    bool abandoned = false;  // the caller's IterationWatch ended the run; no taps designed
};

}  // namespace zarni::design
