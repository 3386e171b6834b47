#include "status_hints.h"

#include <string_view>

namespace zarni::host {
namespace {

struct Hint {
    std::string_view status;
    std::string_view hint;
    bool robustMayHelp = false;  // the robust exchange is worth a try where it has not run
};

// The plug-in's texts stay as they are; these say what they mean here.
constexpr Hint kHints[] = {
    {"Results may be bad.",
     "the exchange did not level the error within its iterations, or its taps failed their "
     "check: try another --order or a wider transition",
     true},
    {"INVALID ENTRY !! ",
     "the band edges were rejected: they must rise from 0 Hz, and with two or more bands end "
     "at the Nyquist frequency"},
    {"Invalid Entry!",
     "the length leaves no grid: a differentiator or Hilbert transformer needs at least 2 "
     "taps, every band some width; or a loaded state holds an edge, desired value or weight "
     "that is not a finite number"},
    {"R Error!", "a band has no width: give it two different edges"},
    {"Out of bound", "the bands do not fit the grid: try another --density or --order"},
    {"Out of memory", "the bands do not fit the grid: try another --density or --order"},
    {"CDG Error", "the grid could not be built: try another --density or --order"},
    {"CA Error", "the approximation broke down numerically: try another --order or --density",
     true},
    {"CE Error", "the error could not be evaluated: try another --order or --density", true},
    {"S Error",
     "the exchange found too few extrema: the bands may be too narrow for the length or the "
     "transitions too wide; try another --order or wider bands",
     true},
    {"Stopped..", "the run was stopped: the taps are those of its last iteration, not a design"},
    {"No usable taps",
     "neither exchange left taps that meet the bands: at this length the bands may be met far "
     "below round-off (try a shorter --order, or --order auto with --ripple), or they ask for "
     "more than any taps can give"},
    {"W x D too large",
     "a weight times a desired value leaves the range of a double: keep the largest weight "
     "times the largest desired value at or below 1e280"},
    {"Error!",
     "the design ran out of a resource (memory for the grid): try a smaller --order or "
     "--density"},
};

}  // namespace

std::string StatusHint(const std::string& status, bool robustRan) {
    for (const Hint& hint : kHints) {
        if (hint.status == status) {
            std::string text(hint.hint);
            if (hint.robustMayHelp && !robustRan) {
                text += ", or --method robust";
            }
            return text;
        }
    }
    return {};
}

}  // namespace zarni::host
