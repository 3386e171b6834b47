#pragma once

#include "design/exchange_result.h"
#include "design/failure_texts.h"

namespace zarni::design {

// The status text of an exchange that designed its taps: "OK.." only where the error is level.
inline const char* OutcomeText(ExchangeOutcome outcome) {
    switch (outcome) {
        case ExchangeOutcome::kLevel:
            return kLevelText;
        case ExchangeOutcome::kStopped:
            return kStoppedText;
        default:
            return kMayBeBadText;
    }
}

}  // namespace zarni::design
