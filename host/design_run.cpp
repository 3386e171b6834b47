// A design run in the module's dialog: "Update" pressed, its progress shown, and the length search.
#include "design_run.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>

#include "analysis/json_writer.h"
#include "dialog_controls.h"
#include "option_entry.h"
#include "platform/terminal.h"
#include "platform/ui_driver.h"
#include "status_hints.h"

namespace zarni::host {

namespace driver = platform::driver;
using platform::NativeWindow;

namespace {

// Iteration numbers the progress field shows have fewer digits than this.
constexpr std::size_t kIterationDigits = 10;

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
    interrupted = 1;
}

// The texts the module shows when its run ends, and when a second exchange starts over.
constexpr char kEndedProgressText[] = "100%";
constexpr char kRestartStatusText[] = ".....";

// Shows the run's progress while the module designs, and passes on a Ctrl-C as the Escape key
// the dialog stops a design with. An exchange's end ("100%") is shown once, when the run ends:
// where the specified exchange failed and the robust one starts over, that is said in words
// instead.
struct ProgressView {
    NativeWindow dialog;
    bool quiet = false;
    bool terminal = false;
    bool stopSent = false;
    bool shown = false;
    bool ended = false;                         // "100%" came and was not yet shown
    std::string status;                         // the status field's last text
    std::optional<std::int32_t> lastIteration;  // the last iteration number the field showed

    void Line(const std::string& text) {
        if (quiet) {
            return;
        }
        if (terminal) {
            std::fprintf(stderr, "\riteration %-6s", text.c_str());
            shown = true;
        } else {
            std::fprintf(stderr, "progress: %s\n", text.c_str());
        }
    }

    void TakeOver() {
        ended = false;
        if (quiet) {
            return;
        }
        if (shown) {
            std::fputc('\n', stderr);
            shown = false;
        }
        const std::string hint = StatusHint(status, false);
        const std::string why = hint.substr(0, hint.find(':'));
        const std::string when = lastIteration ? "at iteration " + std::to_string(*lastIteration)
                                               : std::string("before its first iteration");
        std::fprintf(stderr,
                     "zarni-host: the specified exchange failed %s (\"%s\"%s%s); the robust "
                     "exchange takes over, counting its iterations from 0\n",
                     when.c_str(), status.c_str(), why.empty() ? "" : ": ", why.c_str());
    }

    // Shows an end that no restart followed; on a terminal the last iteration shown stays, and
    // the status follows it.
    void Finish() {
        if (ended && !terminal) {
            Line(kEndedProgressText);
        }
        ended = false;
        if (shown) {
            std::fputc('\n', stderr);
            shown = false;
        }
    }

    static void Watch(void* context, std::int32_t id, const std::string& text) {
        auto* view = static_cast<ProgressView*>(context);
        if (id == kStatusText) {
            if (text == kRestartStatusText && view->ended) {
                view->TakeOver();
            }
            view->status = text;
        }
        if (id != kProgressText) {
            return;
        }
        if (text == kEndedProgressText) {
            view->ended = true;
        } else {
            view->ended = false;
            view->Line(text);
        }
        if (!text.empty() && text.size() < kIterationDigits &&
            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            view->lastIteration = std::stoi(text);
        }
        if (interrupted != 0 && !view->stopSent) {
            view->stopSent = true;
            driver::PressKey(view->dialog, zarni::platform::kKeyEscape);
        }
    }
};

// Says what the run's texts are; a failure text is followed by a short hint of what it means here.
void Tell(NativeWindow dialog, const DesignOutcome& outcome) {
    const std::string status = driver::Text(dialog, kStatusText);
    std::fprintf(stderr, "status: %s\nrun: %s\n", status.c_str(),
                 driver::Text(dialog, kRunStateText).c_str());
    if (outcome.stopped) {
        std::fprintf(stderr, "zarni-host: stopped by Ctrl-C");
        if (outcome.lastIteration) {
            std::fprintf(stderr, " at iteration %d", static_cast<int>(*outcome.lastIteration));
        }
        std::fprintf(stderr, "; the taps are those of that iteration, not equiripple\n");
    }
    const bool robustRan =
        outcome.result && (outcome.result->path == kPathRobust || outcome.result->fellBack != 0);
    const std::string hint = StatusHint(status, robustRan);
    if (!hint.empty()) {
        std::fprintf(stderr, "zarni-host: %s: %s\n", status.c_str(), hint.c_str());
    }
}

// Whether the search ended because its next length would be longer than the longest allowed.
bool ReachedLongest(const zarni::analysis::LengthSearch& search, std::int32_t longest) {
    return search.trials.empty() ? search.estimate.length > longest
                                 : search.length + search.estimate.step > longest;
}

}  // namespace

DesignOutcome Design(Instance& instance, NativeWindow dialog, bool quiet, bool talk) {
    ProgressView view;
    view.dialog = dialog;
    view.quiet = quiet;
    view.terminal = zarni::platform::IsTerminal(stderr);
    driver::WatchTexts(dialog, &ProgressView::Watch, &view);
    interrupted = 0;
    instance.ForgetDesignResult();
    const auto previous = std::signal(SIGINT, OnInterrupt);
    driver::Click(dialog, kUpdateButton);
    std::signal(SIGINT, previous);
    driver::WatchTexts(dialog, nullptr, nullptr);
    view.Finish();
    const std::string status = driver::Text(dialog, kStatusText);
    DesignOutcome outcome;
    outcome.exit = kExitFailed;
    outcome.stopped = view.stopSent || interrupted != 0;
    outcome.lastIteration = view.lastIteration;
    outcome.result = instance.LastDesignResult();
    if (outcome.result && outcome.result->designed != 0) {
        outcome.lastIteration = outcome.result->iterations;
    }
    if (status == kFinishedText) {
        outcome.exit = kExitFinished;
    } else if (status == kMayBeBadText) {
        outcome.exit = kExitMayBeBad;
    } else if (status == kStoppedText) {
        outcome.exit = kExitStopped;
    }
    if (talk) {
        Tell(dialog, outcome);
    }
    return outcome;
}

// The settings and coefficients the instance holds, read from a state it saves for the purpose;
// saving changes nothing in the instance.
std::optional<StateDesign> ReadDesign(Host& host, Instance& instance) {
    host.savedState.clear();
    instance.Call(Slot::SaveState, {});
    auto design = zarni::host::DecodeStateDesign(host.savedState);
    host.savedState.clear();
    return design;
}

DesignOutcome SearchOrder(Host& host, Instance& instance, NativeWindow dialog,
                          const Options& options,
                          std::optional<zarni::analysis::LengthSearch>& search) {
    const std::optional<StateDesign> start = ReadDesign(host, instance);
    if (!start) {
        std::fprintf(stderr, "zarni-host: the instance's saved state cannot be read\n");
        return Ending(kExitModuleFailed);
    }
    zarni::analysis::LengthSearchLimits limits;
    limits.longest = options.longest;
    // Weights typed with --weights stay as typed; otherwise they follow from the figures.
    limits.weightsFromFigures =
        start->settings.filterType == zarni::design::kFilterMultiband && options.weights.empty();
    DesignOutcome last = Ending(kExitFailed);
    std::int32_t designed = 0;
    const auto enterLength = [&](const zarni::design::DesignSettings& trial) {
        Enter(dialog, kOrderField, std::to_string(trial.order));
        for (int b = 0; limits.weightsFromFigures && b < trial.bandCount; ++b) {
            if (driver::Enabled(dialog, kWeightFields[b])) {
                Enter(dialog, kWeightFields[b], zarni::analysis::ShortestDecimal(trial.weights[b]));
            }
        }
    };
    const auto designFunction = [&](const zarni::design::DesignSettings& trial) {
        zarni::analysis::TrialDesign trialDesign;
        if (last.stopped) {
            trialDesign.failure = "stopped by Ctrl-C";
            return trialDesign;
        }
        enterLength(trial);
        last = Design(instance, dialog, true, false);
        designed = trial.order;
        if (last.stopped) {
            trialDesign.failure = "stopped by Ctrl-C";
        } else if (last.exit != kExitFinished) {
            trialDesign.failure = driver::Text(dialog, kStatusText);
        } else if (auto state = ReadDesign(host, instance)) {
            trialDesign.taps = std::move(state->taps);
        } else {
            trialDesign.failure = "the instance's saved state cannot be read";
        }
        return trialDesign;
    };
    std::string refusal;
    search = zarni::analysis::SearchLength(start->settings, options.rippleDb, designFunction,
                                           limits, &refusal);
    if (!search) {
        std::fprintf(stderr, "zarni-host: --ripple: %s\n", refusal.c_str());
        return Ending(kExitBadOption);
    }
    std::fprintf(stderr, "estimate: %s\nlength: %s\n", search->estimate.reason.c_str(),
                 search->explanation.c_str());
    if (!search->met && !last.stopped && ReachedLongest(*search, options.longest)) {
        const std::string allow =
            search->trials.empty()
                ? "allow the estimate's " + std::to_string(search->estimate.length) +
                      " with --longest " + std::to_string(search->estimate.length)
                : std::string("allow longer ones with --longest N");
        std::fprintf(stderr,
                     "zarni-host: --order auto designs at most %d taps: %s, or relax --ripple or "
                     "widen the transition bands\n",
                     static_cast<int>(options.longest), allow.c_str());
    }
    if (last.stopped) {
        return last;
    }
    if (search->met && designed == search->length) {
        Tell(dialog, last);
        return last;
    }
    if (search->met) {
        enterLength(search->settings);
        return Design(instance, dialog, options.quiet, true);
    }
    last.exit = kExitFailed;
    return last;
}

}  // namespace zarni::host
