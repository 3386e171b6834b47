#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/length_search.h"

namespace zarni::host {

// How the printed taps are written: "%23.20f" lines, bit patterns, a C array, CSV or JSON.
enum class TapFormat { kText, kHex, kC, kCsv, kJson };

// What a zarni-host run was asked to do. Values a person would type into the dialog stay text:
// the dialog's own fields read, clamp and show them.
struct Options {
    std::string module;             // --module; empty: the module beside the program
    std::int32_t rate = 44100;      // Hz, the host's sample rate
    std::int32_t playBuffer = 512;  // samples, the host's play-buffer length
    std::optional<std::string> order;
    bool autoOrder = false;        // --order auto: the shortest length that meets rippleDb
    std::vector<double> rippleDb;  // dB per band: pass-band ripple allowed or attenuation needed
    std::int32_t longest = analysis::kLongestSearchedLength;  // taps, from 1: --order auto's limit
    std::optional<std::string> filterType;                    // "1", "2" or "3"
    std::optional<std::string> bands;
    std::optional<std::string> density;
    std::vector<std::string> edges;  // Hz, band 1's lower edge first
    std::vector<std::string> desired;
    std::vector<std::string> weights;
    std::optional<std::string> desiredCurve;  // files of Hz and gain, designed by the library
    std::optional<std::string> weightCurve;
    std::optional<std::string> curveGains;  // "db" or "linear"; none: as the files' headers say
    bool writeFile = false;
    std::optional<std::string> writePath;  // --write-file=PATH, chosen through "Set Path"
    std::optional<std::string> wavFile;    // --write-wav: the taps as a mono float WAV file
    std::optional<std::string> plotFile;
    std::optional<std::string> saveState;
    std::optional<std::string> loadState;
    std::optional<std::int32_t> lengthMode;  // list item: 0 "PlayBuffer", 1 "VarLen"
    std::optional<std::string> length;
    bool print = false;
    TapFormat format = TapFormat::kText;  // of the printed taps
    bool quiet = false;                   // no progress on stderr
    std::int32_t method = 0;              // kMethodAuto, kMethodSpecified or kMethodRobust
    std::optional<std::int32_t> threads;  // design threads, 1 to 16; none: the module's default
    bool describe = false;
    bool design = true;        // press "Update"
    bool keepStopped = false;  // write the outputs of a run stopped by Ctrl-C too
    bool pullPlay = false;
    std::vector<std::int32_t> pullVarLen;  // capacities
    bool json = false;
    std::optional<std::string> responseFile;  // .png or .svg
    std::optional<std::int32_t> freqzPoints;
    bool help = false;
};

// Parses argv; on a bad option, the message names it and what it accepts.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);

// The --help text.
const char* UsageText();

}  // namespace zarni::host
