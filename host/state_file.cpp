#include "state_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "design/design_settings.h"
#include "state_design.h"

namespace zarni::host {
namespace {

using namespace state_layout;

constexpr std::size_t kShortestState = kTapsAt + kPlotShownBytes;

}  // namespace

std::string ReadStateFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return "no such file";
    }
    if (std::filesystem::is_directory(status)) {
        return "a folder, not a file";
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return errno != 0 ? std::strerror(errno) : "it cannot be opened";
    }
    std::vector<std::uint8_t> read((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    if (in.bad()) {
        return "reading it failed";
    }
    if (read.size() < kShortestState) {
        return "too short for a saved state of this module: " + std::to_string(read.size()) +
               " bytes, at least " + std::to_string(kShortestState);
    }
    const std::optional<StateDesign> design = DecodeStateDesign(read);
    if (!design) {
        return "not a saved state of this module: the coefficient count it gives does not fit "
               "its " +
               std::to_string(read.size()) + " bytes";
    }
    const std::size_t expected = kShortestState + sizeof(double) * design->taps.size();
    if (read.size() != expected) {
        return "not a saved state of this module: " + std::to_string(read.size()) +
               " bytes, where its " + std::to_string(design->taps.size()) + " coefficients make " +
               std::to_string(expected);
    }
    const design::DesignSettings& settings = design->settings;
    if (settings.filterType < design::kFilterMultiband ||
        settings.filterType > design::kFilterHilbert || settings.bandCount < 1 ||
        settings.bandCount > design::kMaxBands) {
        return "not a saved state of this module: filter type " +
               std::to_string(settings.filterType) + " and " + std::to_string(settings.bandCount) +
               " bands";
    }
    bytes = std::move(read);
    return {};
}

}  // namespace zarni::host
