#include "command_line.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "analysis/freqz.h"
#include "design/design_settings.h"
#include "design/threads/design_threads.h"
#include "host_abi.h"

namespace zarni::host {
namespace {

constexpr std::int32_t kLargestCount = 1 << 24;

constexpr char kUsage[] =
    "usage: zarni-host [options]\n"
    "Designs a linear-phase FIR filter with the Zarni module, working its dialog as a person\n"
    "would: each value is typed into its field and committed with Enter, then \"Update\" is\n"
    "pressed. A value the dialog would not take as given (a field would clamp, round or pin it)\n"
    "is refused before anything is typed. Defaults are the plug-in's own (75 taps, stop band\n"
    "0-5000 Hz, pass band 9000 Hz to Nyquist, 44100 Hz). Every option that takes a value takes\n"
    "it as --opt VALUE or --opt=VALUE.\n"
    "\n"
    "Host:\n"
    "  --module PATH          the module to load (default: the one beside this program, or the\n"
    "                         installed one)\n"
    "  --rate HZ              the host's sample rate (44100)\n"
    "  --buffer N             the host's play-buffer length in samples (512)\n"
    "  --method M             auto|specified|robust: the exchange the module runs (auto: the\n"
    "                         dialog's exchange, the robust one where it fails)\n"
    "  --threads N            threads a design may use, 1 to 16 (the module's default: the\n"
    "                         cores the process may use, or ZARNI_THREADS where it is set)\n"
    "Design (the dialog's fields and their limits):\n"
    "  --order N|auto         number of taps, a whole number from 1; auto: the shortest length\n"
    "                         that meets --ripple\n"
    "  --ripple DB,...        with --order auto, one figure per band: the pass-band ripple\n"
    "                         allowed or the stop-band attenuation required, in dB; the\n"
    "                         weights follow from the figures (multiband only) unless\n"
    "                         --weights gives them\n"
    "  --longest N            with --order auto, the longest length designed (2048)\n"
    "  --type T               multiband|differentiator|hilbert, or 1|2|3\n"
    "  --bands N              number of bands, 1 to 5\n"
    "  --density N            grid density, a whole number from 2\n"
    "  --edges HZ,...         two edges per band in Hz, rising; the first is 0, and with two\n"
    "                         or more bands the last is the Nyquist frequency (rate / 2)\n"
    "  --desired V,...        one per band: 0 or 1 for a multiband filter, a whole number\n"
    "                         from 0 for a differentiator or Hilbert transformer\n"
    "  --weights V,...        one per band, from 1 (multiband only: the other types weight\n"
    "                         each band by 1 / desired)\n"
    "  --no-update            do not press \"Update\"\n"
    "  --keep-stopped         write the files of a run stopped by Ctrl-C too (by default a\n"
    "                         stopped run writes none: its taps are not a design)\n"
    "Curves (designed by the design library's robust exchange, not through the dialog):\n"
    "  --desired-curve FILE   the desired gain across every band: lines of Hz and gain (CSV or\n"
    "                         blanks; a header such as \"Hz,dB\" says dB or linear)\n"
    "  --weight-curve FILE    the weight across every band, as the desired curve\n"
    "  --curve-gains G        db|linear: the curves' gains whatever their header says\n"
    "                         (--edges default to one band 0 Hz to Nyquist, --order to 75)\n"
    "Output:\n"
    "  --write-file [PATH]    tick \"write file\"; PATH is chosen through \"Set Path\"\n"
    "                         (default: IROut.txt in the current directory)\n"
    "  --write-wav FILE       the taps as a mono 32-bit float WAV file at the rate\n"
    "  --plot FILE.png        open the plot panel and save the plot window's image\n"
    "  --print                print the coefficients the host pulls through Process\n"
    "  --format F             text|hex|c|csv|json: the printed taps as %23.20f lines, exact\n"
    "                         bit patterns, a C header, CSV with a header, or JSON (text)\n"
    "  --hex                  the same as --format hex\n"
    "  --json                 one JSON object on stdout: settings, outcome texts, iterations,\n"
    "                         ripple report, length search, taps (hex and decimal)\n"
    "  --response FILE        the response as a 1200x1000 .png or .svg image: magnitude with\n"
    "                         the bands, the pass bands zoomed, group delay, impulse response\n"
    "  --freqz N              N lines \"Hz dB phase\" from 0 Hz to Nyquist on stdout\n"
    "  --save-state FILE      save the instance's state to FILE\n"
    "  --load-state FILE      load the instance's state from FILE first\n"
    "  --length-mode M        playbuffer|varlen: the stream length announced to the host\n"
    "  --length N             the VarLen stream length, 2 to 999999\n"
    "  --describe             name, effect code, pins and their formats; presses no \"Update\"\n"
    "  --pull-play            one Process call in the play-buffer format\n"
    "  --pull-varlen N        one Process call in the variable-length format, capacity N\n"
    "  --quiet                no progress on stderr\n"
    "  --help                 this text\n"
    "\n"
    "Exit status: 0 design finished (\"OK..\"); 1 the module failed; 2 a bad option or a value\n"
    "the dialog would not take; 3 \"Results may be bad.\" or a band missed by far (a hint\n"
    "names the cause); 4 edges rejected, design failed or no length met --ripple; 5 a file\n"
    "could not be written; 130 stopped by Ctrl-C (the taps and report of the stopped run are\n"
    "still given). After every finished design a ripple report goes to stderr.\n"
    "Filters the dialog cannot express (other gains, more bands, a first edge above 0, a true\n"
    "differentiator) are designed with the design library or its Python module.\n"
    "\n"
    "Examples:\n"
    "  zarni-host --print                                   the default high-pass\n"
    "  zarni-host --order 101 --edges 0,4000,6000,22050 --desired 1,0 --print   low-pass\n"
    "  zarni-host --bands 3 --edges 0,3000,5000,8000,10000,22050 --desired 0,1,0 \\\n"
    "             --response bandpass.svg                   band-pass\n"
    "  zarni-host --type hilbert --bands 2 --order 128 --edges 0,100,1000,22050 --desired 0,1\n"
    "                                                       90-degree shifter above 1 kHz\n"
    "  zarni-host --write-file=/tmp/coefficients.txt --save-state design.state\n"
    "  zarni-host --edges 0,4410,5733,22050 --desired 1,0 --order auto --ripple 0.05,75\n"
    "                                                       shortest low-pass for the figures\n"
    "  zarni-host --format c --print > taps.h               the taps as a C header\n"
    "  zarni-host --write-wav taps.wav                      for a convolution engine\n"
    "  zarni-host --json > design.json                      the default design for scripts\n"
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
    bool longestGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // --opt=value gives the value in the same word as --opt value gives it in the next.
        std::optional<std::string> attached;
        const std::size_t equals = arg.find('=');
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            attached = arg.substr(equals + 1);
            arg.resize(equals);
        }
        bool valueTaken = false;
        const auto value = [&]() -> const char* {
            valueTaken = true;
            if (attached) {
                return attached->c_str();
            }
            return i + 1 < argc ? argv[++i] : nullptr;
        };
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
            options.format = TapFormat::kHex;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--module") {
            const char* v = value();
            if (v == nullptr || *v == '\0') {
                return bad("the path of the module to load");
            }
            options.module = v;
        } else if (arg == "--format") {
            const char* v = value();
            const std::string_view f = v != nullptr ? v : "";
            if (f == "text") {
                options.format = TapFormat::kText;
            } else if (f == "hex") {
                options.format = TapFormat::kHex;
            } else if (f == "c") {
                options.format = TapFormat::kC;
            } else if (f == "csv") {
                options.format = TapFormat::kCsv;
            } else if (f == "json") {
                options.format = TapFormat::kJson;
            } else {
                return bad("text, hex, c, csv or json");
            }
        } else if (arg == "--method") {
            const char* v = value();
            const std::string_view m = v != nullptr ? v : "";
            if (m == "auto") {
                options.method = kMethodAuto;
            } else if (m == "specified") {
                options.method = kMethodSpecified;
            } else if (m == "robust") {
                options.method = kMethodRobust;
            } else {
                return bad("auto, specified or robust");
            }
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--print") {
            options.print = true;
        } else if (arg == "--no-update") {
            options.design = false;
        } else if (arg == "--keep-stopped") {
            options.keepStopped = true;
        } else if (arg == "--rate") {
            const char* v = value();
            if (v == nullptr || !ParseCount(v, options.rate) || options.rate == 0) {
                return bad("a sample rate in Hz, 1 to 16777216");
            }
        } else if (arg == "--threads") {
            const char* v = value();
            std::int32_t threads = 0;
            if (v == nullptr || !ParseCount(v, threads) || threads < 1 ||
                threads > design::kMaxDesignThreads) {
                return bad("a thread count, 1 to 16");
            }
            options.threads = threads;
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
        } else if (arg == "--longest") {
            const char* v = value();
            if (v == nullptr || !ParseCount(v, options.longest) || options.longest < 1) {
                return bad("the longest length --order auto designs, in taps, 1 to 16777216");
            }
            longestGiven = true;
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
            if (arg == "--order") {
                options.autoOrder = std::string_view(v) == "auto";
                if (options.autoOrder) {
                    options.order.reset();
                    continue;
                }
            }
            std::optional<std::string>& field = arg == "--order"     ? options.order
                                                : arg == "--bands"   ? options.bands
                                                : arg == "--density" ? options.density
                                                                     : options.length;
            field = v;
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
            // The path is optional: the next word is it unless it is another option.
            options.writeFile = true;
            if (attached || (i + 1 < argc && argv[i + 1][0] != '-')) {
                const char* v = value();
                if (*v == '\0') {
                    return bad("an optional file name, not an empty one");
                }
                options.writePath = v;
            }
        } else if (arg == "--curve-gains") {
            const char* v = value();
            const std::string_view g = v != nullptr ? v : "";
            if (g != "db" && g != "linear") {
                return bad("db or linear");
            }
            options.curveGains = std::string(g);
        } else if (arg == "--plot" || arg == "--response" || arg == "--save-state" ||
                   arg == "--load-state" || arg == "--write-wav" || arg == "--desired-curve" ||
                   arg == "--weight-curve") {
            const char* v = value();
            if (v == nullptr || *v == '\0') {
                return bad("a file name");
            }
            std::optional<std::string>& file = arg == "--plot"            ? options.plotFile
                                               : arg == "--response"      ? options.responseFile
                                               : arg == "--save-state"    ? options.saveState
                                               : arg == "--write-wav"     ? options.wavFile
                                               : arg == "--desired-curve" ? options.desiredCurve
                                               : arg == "--weight-curve"  ? options.weightCurve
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
        } else if (arg.rfind("-", 0) != 0) {
            error = "zarni-host: \"" + arg +
                    "\": not an option nor the value of one; a module is named with --module PATH";
            return false;
        } else {
            error = "zarni-host: unknown option " + arg + " (see --help)";
            return false;
        }
        if (attached && !valueTaken) {
            error = "zarni-host: " + arg + " takes no value (given \"" + *attached + "\")";
            return false;
        }
    }
    // A description needs no design.
    if (options.describe) {
        options.design = false;
    }
    if (options.autoOrder != !options.rippleDb.empty()) {
        error = options.autoOrder ? "zarni-host: --order auto needs --ripple"
                                  : "zarni-host: --ripple needs --order auto";
        return false;
    }
    if (longestGiven && !options.autoOrder) {
        error = "zarni-host: --longest needs --order auto";
        return false;
    }
    if (options.curveGains && !options.desiredCurve && !options.weightCurve) {
        error = "zarni-host: --curve-gains needs --desired-curve or --weight-curve";
        return false;
    }
    return true;
}

}  // namespace zarni::host
