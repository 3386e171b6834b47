#include "command_line.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "analysis/freqz.h"
#include "design/design_settings.h"

namespace zarni::host {
namespace {

constexpr std::int32_t kLargestCount = 1 << 24;

constexpr char kUsage[] =
    "usage: zarni-host [options] [MODULE]\n"
    "Designs a linear-phase FIR filter with the Zarni module, working its dialog as a person\n"
    "would: each value is typed into its field and committed with Enter, so the fields' limits\n"
    "and rules apply; then \"Update\" is pressed. Defaults are the plug-in's own (75 taps,\n"
    "stop band 0-5000 Hz, pass band 9000 Hz to Nyquist, 44100 Hz). MODULE defaults to the\n"
    "module beside this program.\n"
    "\n"
    "Host:\n"
    "  --rate HZ              the host's sample rate (44100)\n"
    "  --buffer N             the host's play-buffer length in samples (512)\n"
    "Design:\n"
    "  --order N|auto         number of taps; auto: the shortest length that meets --ripple\n"
    "  --ripple DB,...        with --order auto, one figure per band: the pass-band ripple\n"
    "                         allowed or the stop-band attenuation required, in dB; the\n"
    "                         weights follow from the figures (multiband only)\n"
    "  --type T               multiband|differentiator|hilbert, or 1|2|3\n"
    "  --bands N              number of bands, 1 to 5\n"
    "  --density N            grid density\n"
    "  --edges HZ,...         band edges in Hz, band 1's lower edge first (2 per band; the\n"
    "                         first is always 0 and the last is pinned to Nyquist)\n"
    "  --desired V,...        desired value of each band\n"
    "  --weights V,...        weight of each band\n"
    "  --no-update            do not press \"Update\"\n"
    "Output:\n"
    "  --write-file [PATH]    tick \"write file\"; PATH is chosen through \"Set Path\"\n"
    "                         (default: IROut.txt in the current directory)\n"
    "  --plot FILE.png        open the plot panel and save the plot window's image\n"
    "  --print                print the coefficients the host pulls through Process\n"
    "  --hex                  print them as exact bit patterns instead of %23.20f\n"
    "  --json                 one JSON object on stdout: settings, outcome texts, iterations,\n"
    "                         ripple report, length search, taps (hex and decimal)\n"
    "  --response FILE        the magnitude response as a 1200x700 .png or .svg image\n"
    "  --freqz N              N lines \"Hz dB phase\" from 0 Hz to Nyquist on stdout\n"
    "  --save-state FILE      save the instance's state to FILE\n"
    "  --load-state FILE      load the instance's state from FILE first\n"
    "  --length-mode M        playbuffer|varlen: the stream length announced to the host\n"
    "  --length N             the VarLen stream length\n"
    "  --describe             name, effect code, pins and their formats\n"
    "  --pull-play            one Process call in the play-buffer format\n"
    "  --pull-varlen N        one Process call in the variable-length format, capacity N\n"
    "  --help                 this text\n"
    "\n"
    "Exit status: 0 design finished (\"OK..\"), 3 \"Results may be bad.\", 4 edges rejected or\n"
    "design failed (the status text goes to stderr) or no length met --ripple, 2 bad option,\n"
    "1 the module failed. After every finished design a ripple report goes to stderr.\n"
    "\n"
    "Examples:\n"
    "  zarni-host --print                                   the default high-pass\n"
    "  zarni-host --order 101 --edges 0,4000,6000,22050 --desired 1,0 --print   low-pass\n"
    "  zarni-host --bands 3 --edges 0,3000,5000,8000,10000,22050 --desired 0,1,0 \\\n"
    "             --plot bandpass.png                       band-pass\n"
    "  zarni-host --type differentiator --bands 1 --order 32 --edges 0,22050 --desired 1\n"
    "  zarni-host --type hilbert --bands 1 --order 63 --edges 500,21550 --desired 1\n"
    "  zarni-host --write-file /tmp/coefficients.txt --save-state design.state\n"
    "  zarni-host --edges 0,4410,5733,22050 --desired 1,0 --order auto --ripple 0.05,75\n"
    "                                                       shortest low-pass for the figures\n"
    "  zarni-host --json > design.json                      the default design for scripts\n"
    "  zarni-host --response response.svg                   a readable response\n"
    "  zarni-host --freqz 512 > response.txt                points for plotting elsewhere\n";

bool ParseCount(const char* text, std::int32_t& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < 0 || parsed > kLargestCount) {
        return false;
    }
    value = static_cast<std::int32_t>(parsed);
    return true;
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return items;
}

bool ParseFigures(const std::string& text, std::vector<double>& figures) {
    figures.clear();
    for (const std::string& item : SplitList(text)) {
        char* end = nullptr;
        const double figure = std::strtod(item.c_str(), &end);
        if (item.empty() || *end != '\0' || !std::isfinite(figure) || figure <= 0) {
            return false;
        }
        figures.push_back(figure);
    }
    return figures.size() <= static_cast<std::size_t>(design::kMaxBands);
}

}  // namespace

const char* UsageText() {
    return kUsage;
}

bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        const auto value = [&]() -> const char* { return hasValue ? argv[++i] : nullptr; };
        const auto bad = [&](const char* accepted) {
            error = "zarni-host: " + arg + " takes " + accepted;
            return false;
        };
        std::int32_t count = 0;
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--describe") {
            options.describe = true;
        } else if (arg == "--pull-play") {
            options.pullPlay = true;
        } else if (arg == "--hex") {
            options.hex = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--print") {
            options.print = true;
        } else if (arg == "--no-update") {
            options.design = false;
        } else if (arg == "--rate") {
            const char* v = value();
            if (v == nullptr || !ParseCount(v, options.rate) || options.rate == 0) {
                return bad("a sample rate in Hz, 1 to 16777216");
            }
        } else if (arg == "--buffer" || arg == "--play-buffer") {
            const char* v = value();
            if (v == nullptr || !ParseCount(v, options.playBuffer)) {
                return bad("a play-buffer length in samples, 0 to 16777216");
            }
        } else if (arg == "--pull-varlen") {
            const char* v = value();
            if (v == nullptr || !ParseCount(v, count)) {
                return bad("a capacity in values, 0 to 16777216");
            }
            options.pullVarLen.push_back(count);
        } else if (arg == "--order" && hasValue && std::string_view(argv[i + 1]) == "auto") {
            ++i;
            options.autoOrder = true;
            options.order.reset();
        } else if (arg == "--ripple") {
            const char* v = value();
            if (v == nullptr || !ParseFigures(v, options.rippleDb)) {
                return bad(
                    "a comma-separated list of positive dB figures, one per band (at most 5)");
            }
        } else if (arg == "--freqz") {
            const char* v = value();
            if (v == nullptr || !ParseCount(v, count) || count < 1 ||
                count > analysis::kMostFreqzPoints) {
                return bad("a number of points, 1 to 1048576");
            }
            options.freqzPoints = count;
        } else if (arg == "--order" || arg == "--bands" || arg == "--density" ||
                   arg == "--length") {
            const char* v = value();
            if (v == nullptr || *v == '\0') {
                return bad("a number");
            }
            std::optional<std::string>& field = arg == "--order"     ? options.order
                                                : arg == "--bands"   ? options.bands
                                                : arg == "--density" ? options.density
                                                                     : options.length;
            field = v;
            if (arg == "--order") {
                options.autoOrder = false;
            }
        } else if (arg == "--type") {
            const char* v = value();
            const std::string_view t = v != nullptr ? v : "";
            if (t == "multiband" || t == "1") {
                options.filterType = "1";
            } else if (t == "differentiator" || t == "2") {
                options.filterType = "2";
            } else if (t == "hilbert" || t == "3") {
                options.filterType = "3";
            } else {
                return bad("multiband, differentiator or hilbert (or 1, 2, 3)");
            }
        } else if (arg == "--edges" || arg == "--desired" || arg == "--weights") {
            const char* v = value();
            if (v == nullptr || *v == '\0') {
                return bad("a comma-separated list of numbers");
            }
            std::vector<std::string>& list = arg == "--edges"     ? options.edges
                                             : arg == "--desired" ? options.desired
                                                                  : options.weights;
            list = SplitList(v);
            const std::size_t most =
                static_cast<std::size_t>(arg == "--edges" ? design::kEdgeCount : design::kMaxBands);
            if (list.size() > most) {
                return bad(arg == "--edges" ? "at most 10 edges (5 bands)" : "at most 5 values");
            }
        } else if (arg == "--write-file") {
            options.writeFile = true;
            if (hasValue && argv[i + 1][0] != '-') {
                options.writePath = argv[++i];
            }
        } else if (arg == "--plot" || arg == "--response" || arg == "--save-state" ||
                   arg == "--load-state") {
            const char* v = value();
            if (v == nullptr || *v == '\0') {
                return bad("a file name");
            }
            std::optional<std::string>& file = arg == "--plot"         ? options.plotFile
                                               : arg == "--response"   ? options.responseFile
                                               : arg == "--save-state" ? options.saveState
                                                                       : options.loadState;
            file = v;
        } else if (arg == "--length-mode") {
            const char* v = value();
            const std::string_view m = v != nullptr ? v : "";
            if (m == "playbuffer") {
                options.lengthMode = 0;
            } else if (m == "varlen") {
                options.lengthMode = 1;
            } else {
                return bad("playbuffer or varlen");
            }
        } else if (arg.rfind("--", 0) != 0 && options.module.empty()) {
            options.module = arg;
        } else {
            error = "zarni-host: unknown option " + arg + " (see --help)";
            return false;
        }
    }
    if (options.autoOrder != !options.rippleDb.empty()) {
        error = options.autoOrder ? "zarni-host: --order auto needs --ripple"
                                  : "zarni-host: --ripple needs --order auto";
        return false;
    }
    return true;
}

}  // namespace zarni::host
