#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/ripple_report.h"
#include "command_line.h"
#include "platform/window_message.h"
#include "reference_host.h"
#include "state_design.h"

namespace zarni::host {

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The readable response image of --response.
bool SaveResponse(const Options& options, const StateDesign& design,
                  const analysis::RippleReport& report, std::string& error);

// The plug-in's own plot window as a PNG, widened first where the dialog hides it.
bool SavePlot(platform::NativeWindow dialog, const std::string& path);

// The module's name, effect code and pins.
void Describe(Host& host, Instance& instance);

// One Process call; what it delivered.
std::vector<double> Pull(Instance& instance, std::int32_t flags, std::int32_t length,
                         std::int32_t capacity);

void PrintValues(const std::vector<double>& values, TapFormat format, std::int32_t rate,
                 const std::string& outcome);

// What a file looked like before a run that may write it.
struct FileMark {
    bool existed = false;
    std::filesystem::file_time_type written;
};

FileMark MarkFile(const std::string& path);

// Whether the run wrote the coefficient file at path: it exists, is newer than before the run
// and holds one line per tap.
bool CoefficientFileWritten(const std::string& path, const FileMark& before, std::size_t taps);

}  // namespace zarni::host
