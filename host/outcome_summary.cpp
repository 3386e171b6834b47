#include "outcome_summary.h"

namespace zarni::host {

std::string OutcomeSummary(const DesignOutcome& outcome, const std::string& status, bool designed) {
    if (!designed) {
        return "not designed in this run; the instance's status reads \"" + status + "\"";
    }
    std::string text = "status \"" + status + "\"";
    if (outcome.result && outcome.result->designed != 0) {
        text += outcome.result->path == kPathRobust ? ", the robust exchange"
                                                    : ", the specified exchange";
        if (outcome.result->fellBack != 0) {
            text += outcome.result->path == kPathRobust ? " after the specified one failed"
                                                        : " (the robust one left no better taps)";
        }
        text += ", " + std::to_string(outcome.result->iterations) + " iterations";
    }
    if (outcome.stopped) {
        text += ", stopped by Ctrl-C: not equiripple";
    }
    return text;
}

}  // namespace zarni::host
