#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/ripple_report.h"
#include "command_line.h"
#include "platform/window_message.h"
#include "reference_host.h"
#include "state_design.h"

namespace zarni::host {

// Every file the host writes is replaced whole (platform::WriteWholeFile); false with the reason.
bool WriteFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& reason);

// The output files refused before anything is designed, as one line: a name whose folder does
// not exist or that is a folder, a response image whose name ends in neither .png nor .svg.
std::optional<std::string> RefuseOutputFiles(const Options& options);

// The readable response image of --response.
bool SaveResponse(const Options& options, const StateDesign& design,
                  const analysis::RippleReport& report, std::string& error);

// The plug-in's own plot window as a PNG, widened first where the dialog hides it.
bool SavePlot(platform::NativeWindow dialog, const std::string& path, std::string& reason);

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
// and holds one line per tap. A device or pipe is written in place and is not read back: only
// the module's report of a failure says it was not written.
bool CoefficientFileWritten(const std::string& path, const FileMark& before, std::size_t taps);

}  // namespace zarni::host
