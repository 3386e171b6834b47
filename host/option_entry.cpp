// The options typed into the module's dialog.
#include "option_entry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "dialog_controls.h"
#include "platform/ui_driver.h"

namespace zarni::host {

namespace driver = platform::driver;
using platform::NativeWindow;

void Enter(NativeWindow dialog, std::int32_t id, const std::string& text) {
    driver::TypeText(dialog, id, text);
    driver::PressKey(dialog, zarni::platform::kKeyReturn);
}

namespace {

// The values of enabled fields are typed. A disabled field holds what the option rules checked it
// must hold (the first edge 0, the last edge the Nyquist frequency where the dialog pins it, given
// as pinnedLast); any other that differs means the instance's rules differ from them, and is said.
void EnterList(NativeWindow dialog, const std::vector<std::string>& values, const std::int32_t* ids,
               const char* what, bool pinnedLast) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (driver::Enabled(dialog, ids[i])) {
            Enter(dialog, ids[i], values[i]);
        } else if (!(pinnedLast && i + 1 == values.size()) &&
                   std::strtod(driver::Text(dialog, ids[i]).c_str(), nullptr) !=
                       std::strtod(values[i].c_str(), nullptr)) {
            std::fprintf(stderr, "zarni-host: %s %zu is fixed at \"%s\" here; %s not typed\n", what,
                         i + 1, driver::Text(dialog, ids[i]).c_str(), values[i].c_str());
        }
    }
}

}  // namespace

void ApplyOptions(const Options& options, NativeWindow dialog) {
    if (options.lengthMode) {
        driver::SelectListItem(dialog, kLengthModeList, *options.lengthMode);
    }
    if (options.length) {
        Enter(dialog, kLengthField, *options.length);
    }
    if (options.filterType) {
        Enter(dialog, kFilterTypeField, *options.filterType);
    }
    if (options.bands) {
        Enter(dialog, kBandsField, *options.bands);
    }
    if (options.order) {
        Enter(dialog, kOrderField, *options.order);
    }
    if (options.density) {
        Enter(dialog, kGridDensityField, *options.density);
    }
    // Two edges per band, so more than two edges are two bands or more: the last is pinned.
    constexpr std::size_t kOneBandsEdges = 2;
    EnterList(dialog, options.edges, kEdgeFields, "edge", options.edges.size() > kOneBandsEdges);
    EnterList(dialog, options.desired, kDesiredFields, "desired value", false);
    EnterList(dialog, options.weights, kWeightFields, "weight", false);
    if (options.writeFile && !driver::Checked(dialog, kWriteFileBox)) {
        driver::Click(dialog, kWriteFileBox);
    }
    if (options.writePath) {
        driver::AnswerNextSaveFileDialog(std::filesystem::absolute(*options.writePath).string());
        driver::Click(dialog, kSetPathButton);
    }
}

}  // namespace zarni::host
