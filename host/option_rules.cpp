#include "option_rules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "design/sample_rate_units.h"

namespace zarni::host {
namespace {

constexpr std::size_t kFieldCharacters = 31;  // the dialog reads at most this many
constexpr double kLargestDouble = 1.7976931348623157e308;
constexpr double kLargestDesired = 2147483647.0;
constexpr double kLongestLength = 999999.0;
constexpr char kLibraryAdvice[] = "; for that, design with the design library or its Python module";

// A numeric field of the dialog: its limits and whether it keeps typed decimals.
struct Field {
    const char* name;
    double minimum;
    double maximum;
    bool whole;  // keeps no decimals: the value is shown rounded to a whole number
};

std::string Number(double value) {
    char text[40];
    std::snprintf(text, sizeof(text), "%.10g", value);
    return text;
}

// The number a plain decimal text spells: an optional sign, digits with an optional point, an
// optional exponent, and nothing else (the field reads "4k" as 4 and "0x10" as 0).
std::optional<double> PlainNumber(const std::string& text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            digits = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        const std::size_t first = j;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            ++j;
        }
        if (j == first) {
            return std::nullopt;
        }
        i = j;
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    const double value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The text a field shows once it committed value typed as text: with a point and kept decimals
// "%1.<d>f", d the characters after the point, else "%1.f".
std::string Rewritten(const std::string& text, double value, bool keepDecimals) {
    const std::size_t point = text.find('.');
    char format[16] = "%1.f";
    if (point != std::string::npos && keepDecimals) {
        std::snprintf(format, sizeof(format), "%%1.%df", static_cast<int>(text.size() - point - 1));
    }
    const int length = std::snprintf(nullptr, 0, format, value);
    std::string shown(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(shown.data(), shown.size() + 1, format, value);
    return shown;
}

class Refusal {
  public:
    bool Refused() const { return line_.has_value(); }
    std::optional<std::string> Line() const { return line_; }

    void Say(const std::string& option, const std::string& value, const std::string& rule) {
        if (!line_) {
            line_ = "zarni-host: " + option + " " + value + ": " + rule;
        }
    }

    // The value of one field as the dialog would take it; refuses what it would change.
    std::optional<double> Take(const std::string& option, const std::string& text,
                               const Field& field, const char* advice) {
        const std::optional<double> value = PlainNumber(text);
        if (!value) {
            Say(option, "\"" + text + "\"",
                std::string("not a number; the ") + field.name +
                    " field takes plain decimal numbers (it would read this as 0 or cut it)");
            return std::nullopt;
        }
        if (field.whole && *value != std::nearbyint(*value)) {
            Say(option, text,
                std::string("not a whole number; the ") + field.name + " field rounds it to " +
                    Number(std::nearbyint(*value)) + "; " + advice);
            return std::nullopt;
        }
        if (*value < field.minimum || *value > field.maximum) {
            const std::string limits = field.maximum >= kLargestDouble
                                           ? "from " + Number(field.minimum)
                                           : Number(field.minimum) + " to " + Number(field.maximum);
            Say(option, text,
                std::string("outside the ") + field.name + " field's limits (" + limits +
                    "), which would clamp it; " + advice);
            return std::nullopt;
        }
        const std::string shown = Rewritten(text, *value, !field.whole);
        if (shown.size() > kFieldCharacters || std::strtod(shown.c_str(), nullptr) != *value) {
            Say(option, text,
                std::string("the ") + field.name + " field would show it as " +
                    shown.substr(0, kFieldCharacters) +
                    " (it keeps as many decimals as typed, 31 characters at most); type it "
                    "with a decimal point and enough decimals");
            return std::nullopt;
        }
        return value;
    }

  private:
    std::optional<std::string> line_;
};

std::string List(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += text.empty() ? "" : ",";
        text += item;
    }
    return text;
}

}  // namespace

std::optional<std::string> RefuseOptions(const Options& options, const DialogStart& start) {
    Refusal refusal;
    const design::DesignSettings& held = start.settings;
    const std::int32_t rate = start.rate;
    const double nyquist = design::NyquistHertz(rate);

    if (options.order) {
        refusal.Take("--order", *options.order, {"Order", 1, kLargestDouble, true},
                     "give a whole number of taps, or auto with --ripple");
    }
    if (options.density) {
        refusal.Take("--density", *options.density, {"Grid density", 2, kLargestDouble, true},
                     "give a whole number from 2 (16 is the plug-in's)");
    }
    if (options.length) {
        refusal.Take("--length", *options.length, {"Length", 2, kLongestLength, true},
                     "give a whole number of samples");
    }
    std::int32_t bands = held.bandCount;
    if (options.bands) {
        const auto value = refusal.Take("--bands", *options.bands, {"Bands", 1, 5, true},
                                        (std::string("give 1 to 5") + kLibraryAdvice).c_str());
        if (value) {
            bands = static_cast<std::int32_t>(*value);
        }
    }
    const std::int32_t type =
        options.filterType ? std::atoi(options.filterType->c_str()) : held.filterType;
    if (refusal.Refused()) {
        return refusal.Line();
    }
    const bool bandsChange = options.bands && bands != held.bandCount;
    const auto count = static_cast<std::size_t>(bands);
    const std::string countRule = std::to_string(bands) + " band" + (bands == 1 ? "" : "s");

    // Desired values and weights.
    if (!options.desired.empty()) {
        if (options.desired.size() != count) {
            refusal.Say("--desired", List(options.desired),
                        "give one value per band (" + countRule + ")");
        }
        const bool multiband = type == design::kFilterMultiband;
        const Field field = multiband ? Field{"desired value", 0, 1, true}
                                      : Field{"desired value", 0, kLargestDesired, true};
        const std::string advice =
            multiband ? std::string("a multiband band passes (1) or stops (0)") + kLibraryAdvice
                      : std::string("give a whole number from 0") + kLibraryAdvice;
        for (const std::string& text : options.desired) {
            refusal.Take("--desired", text, field, advice.c_str());
        }
    }
    if (!options.weights.empty()) {
        if (type != design::kFilterMultiband) {
            refusal.Say("--weights", List(options.weights),
                        "a differentiator or Hilbert transformer weights each band by 1 / its "
                        "desired value; leave --weights out");
        } else if (options.weights.size() != count) {
            refusal.Say("--weights", List(options.weights),
                        "give one weight per band (" + countRule + ")");
        }
        for (const std::string& text : options.weights) {
            refusal.Take("--weights", text, {"weight", 1, kLargestDouble, false},
                         "only the weights' ratios count: scale them so that the smallest is 1");
        }
    }
    if (options.autoOrder && options.rippleDb.size() != count) {
        std::string figures;
        for (const double figure : options.rippleDb) {
            figures += figures.empty() ? "" : ",";
            figures += Number(figure);
        }
        refusal.Say("--ripple", figures, "give one figure per band (" + countRule + ")");
    }
    if (refusal.Refused()) {
        return refusal.Line();
    }

    // Edges: as given, else as the instance holds them.
    std::vector<double> hertz;
    if (!options.edges.empty()) {
        const std::string all = List(options.edges);
        if (options.edges.size() != 2 * count) {
            refusal.Say("--edges", all, "give two edges per band (" + countRule + ")");
            return refusal.Line();
        }
        for (std::size_t i = 0; i < options.edges.size(); ++i) {
            const std::string& text = options.edges[i];
            const bool pinned = bands >= 2 && i + 1 == options.edges.size();
            const auto value = PlainNumber(text);
            if (pinned && value && (*value == nyquist || *value == design::HalfRateHertz(rate))) {
                hertz.push_back(design::HalfRateHertz(rate));
                continue;
            }
            if (pinned && value) {
                refusal.Say("--edges", all,
                            "with two or more bands the last edge is the Nyquist frequency, " +
                                design::NyquistText(rate) + " Hz at " + std::to_string(rate) +
                                " Hz, where the dialog pins it" + kLibraryAdvice);
                return refusal.Line();
            }
            if (i == 0 && value && *value != 0) {
                refusal.Say("--edges", all,
                            std::string("the first edge is 0 Hz (the dialog's first edge field "
                                        "stays 0); start the band you want above 0 as the second "
                                        "of two bands (--bands 2 with a stop band below it)") +
                                kLibraryAdvice);
                return refusal.Line();
            }
            const auto taken = refusal.Take("--edges", text, {"edge", 0, nyquist, false},
                                            ("the edge fields stop at the Nyquist frequency, " +
                                             design::NyquistText(rate) + " Hz at this rate")
                                                .c_str());
            if (!taken) {
                return refusal.Line();
            }
            hertz.push_back(*taken);
        }
        for (std::size_t i = 0; i + 1 < hertz.size(); ++i) {
            if (!(hertz[i + 1] > hertz[i])) {
                refusal.Say("--edges", all,
                            "the edges must rise, from one band to the next as well (edge " +
                                std::to_string(i + 2) + " is not above edge " +
                                std::to_string(i + 1) + ")");
                return refusal.Line();
            }
        }
        return std::nullopt;
    }

    // The instance's own edges, in fractions of the rate, with the last one pinned where a new
    // band count pins it.
    std::vector<double> edges(held.edges, held.edges + 2 * std::min<std::size_t>(count, 5));
    if (bandsChange && bands >= 2) {
        edges.back() = design::kNyquistFraction;
    }
    bool beyond = false;
    bool rising = true;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        beyond = beyond || edges[i] > design::kNyquistFraction;
        rising = rising && (i == 0 || edges[i] > edges[i - 1]);
    }
    if (beyond) {
        std::string shown;
        for (const double edge : edges) {
            shown += shown.empty() ? "" : ", ";
            shown += Number(design::FractionToHertz(edge, rate));
        }
        refusal.Say("--rate", std::to_string(rate),
                    "the instance's band edges (" + shown +
                        " Hz) lie beyond the Nyquist "
                        "frequency " +
                        design::NyquistText(rate) +
                        " Hz at this rate, and the edge "
                        "fields would clamp them; give --edges for this rate");
    } else if (!rising && bandsChange) {
        refusal.Say("--bands", *options.bands,
                    "the instance holds no rising edges for " + countRule + "; give --edges with " +
                        std::to_string(2 * count) + " values");
    }
    return refusal.Line();
}

}  // namespace zarni::host
