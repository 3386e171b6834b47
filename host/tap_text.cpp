#include "tap_text.h"

#include <cstdio>

#include "analysis/json_writer.h"
#include "coefficient_text.h"

namespace zarni::host {
namespace {

std::string Significant17(double value) {
    char text[40];
    std::snprintf(text, sizeof(text), "%.17g", value);
    return text;
}

}  // namespace

std::string TapText(std::span<const double> taps, TapFormat format, std::int32_t sampleRate,
                    const std::string& outcome) {
    std::string text;
    switch (format) {
        case TapFormat::kText:
        case TapFormat::kHex:
            for (const double tap : taps) {
                text += CoefficientLine(tap, format == TapFormat::kHex) + "\n";
            }
            break;
        case TapFormat::kC: {
            // A header: static, so that two files of a program may each include it, and
            // guarded, so that one file may include it twice.
            const std::string count = std::to_string(taps.size());
            std::string said = outcome;
            for (std::size_t end = said.find("*/"); end != std::string::npos;
                 end = said.find("*/")) {
                said.replace(end, 2, "* /");
            }
            text += "/* " + count + " taps of a linear-phase FIR filter at " +
                    std::to_string(sampleRate) + " Hz, designed with Zarni.\n   Outcome: " + said +
                    ". */\n";
            text += "#ifndef ZARNI_TAPS_H\n#define ZARNI_TAPS_H\n";
            text += "static const int zarni_tap_count = " + count + ";\n";
            // C has no array of no elements.
            if (!taps.empty()) {
                text += "static const double zarni_taps[" + count + "] = {\n";
                for (const double tap : taps) {
                    text += "    " + Significant17(tap) + ",\n";
                }
                text += "};\n";
            }
            text += "#endif\n";
            break;
        }
        case TapFormat::kCsv: {
            text += "index,tap\n";
            std::size_t index = 0;
            for (const double tap : taps) {
                text += std::to_string(index++) + "," + Significant17(tap) + "\n";
            }
            break;
        }
        case TapFormat::kJson: {
            analysis::JsonWriter json;
            json.BeginObject();
            json.Key("sampleRate");
            json.Integer(sampleRate);
            json.Key("taps");
            json.BeginArray();
            for (const double tap : taps) {
                json.Number(tap);
            }
            json.EndArray();
            json.EndObject();
            text += json.Text() + "\n";
            break;
        }
    }
    return text;
}

}  // namespace zarni::host
