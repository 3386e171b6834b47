#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zarni/zarni.h"

namespace zarni {

namespace {

constexpr char kSeparators[] = ",;\t ";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// A curve's line holds two numbers and a few more columns; a longer one (a binary file, a device
// without line ends) is no curve, and is not read into memory whole.
constexpr std::size_t kLongestLine = 4096;  // characters, the line end excluded

// The next line into line, at most kLongestLine characters of it; false at the end of the text.
// tooLong says that the line went on beyond them.
bool NextLine(std::istream& text, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    // get() leaves a failed read as badbit on the stream, never as an exception of the buffer.
    for (int c = text.get(); c != std::char_traits<char>::eof(); c = text.get()) {
        if (c == '\n') {
            return true;
        }
        if (line.size() == kLongestLine) {
            tooLong = true;
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
    return !line.empty() && !text.bad();
}

std::string Number(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// The fields of a line; runs of separators count as one.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = line.find_first_not_of(kSeparators);
    while (start != std::string_view::npos) {
        const std::size_t end = line.find_first_of(kSeparators, start);
        fields.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
        start = end == std::string_view::npos ? end : line.find_first_not_of(kSeparators, end);
    }
    return fields;
}

// The field as a number, all of it read.
std::optional<double> Parse(std::string_view field) {
    const std::string text(field);
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<BandValue::Scale> HeaderScale(std::string_view line) {
    std::string lower(line);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("db") != std::string::npos) {
        return BandValue::Scale::kDecibels;
    }
    if (lower.find("lin") != std::string::npos || lower.find("gain") != std::string::npos) {
        return BandValue::Scale::kLinear;
    }
    return std::nullopt;
}

}  // namespace

CurveError::CurveError(std::int64_t line, const std::string& rule)
    : std::runtime_error(line == 0 ? rule : "line " + std::to_string(line) + ": " + rule),
      line_(line),
      rule_(rule) {}

CurveTable ReadCurve(std::istream& text, double sampleRate, CurveGains gains) {
    CurveTable table;
    std::optional<BandValue::Scale> scale;
    if (gains == CurveGains::kLinear) {
        scale = BandValue::Scale::kLinear;
    } else if (gains == CurveGains::kDecibels) {
        scale = BandValue::Scale::kDecibels;
    }
    bool header = false;
    std::int64_t headerLine = 0;
    std::int64_t number = 0;
    std::string line;
    bool tooLong = false;
    while (NextLine(text, line, tooLong)) {
        ++number;
        if (tooLong) {
            throw CurveError(number, "longer than " + std::to_string(kLongestLine) +
                                         " characters: not a line of a curve");
        }
        std::string_view view = line;
        if (number == 1 && view.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
            view.remove_prefix(kByteOrderMark.size());
        }
        if (!view.empty() && view.back() == '\r') {
            view.remove_suffix(1);
        }
        const std::vector<std::string_view> fields = Fields(view);
        if (fields.empty() || fields.front().front() == '#') {
            continue;
        }
        const std::optional<double> f = Parse(fields[0]);
        if (!f && table.frequencies.empty() && !header) {
            header = true;
            headerLine = number;
            if (gains == CurveGains::kFromHeader) {
                scale = HeaderScale(view);
            }
            continue;
        }
        const std::string at(fields[0]);
        if (!f) {
            throw CurveError(number, "'" + at + "' is not a frequency");
        }
        if (fields.size() < 2) {
            throw CurveError(number,
                             "a frequency and a gain are needed, only '" + at + "' is given");
        }
        const std::optional<double> g = Parse(fields[1]);
        if (!g) {
            throw CurveError(number, "'" + std::string(fields[1]) + "' is not a gain");
        }
        if (!std::isfinite(*f) || !std::isfinite(*g)) {
            throw CurveError(number, "frequency and gain must be finite numbers");
        }
        if (*f < 0.0) {
            throw CurveError(number, "frequency " + Number(*f) + " is below 0");
        }
        if (*f > sampleRate / 2) {
            throw CurveError(number, "frequency " + Number(*f) + " lies above half the rate (" +
                                         Number(sampleRate / 2) + ")");
        }
        if (!table.frequencies.empty() && !(*f > table.frequencies.back())) {
            throw CurveError(number, "frequency " + Number(*f) + " does not rise above " +
                                         Number(table.frequencies.back()) + " (line " +
                                         std::to_string(table.lines.back()) + ")");
        }
        table.frequencies.push_back(*f);
        table.values.push_back(*g);
        table.lines.push_back(number);
    }
    if (text.bad()) {
        throw CurveError(number + 1, "reading failed");
    }
    if (table.frequencies.empty()) {
        throw CurveError(number, "no (frequency, gain) numbers in the curve");
    }
    if (!scale) {
        throw CurveError(header ? headerLine : table.lines.front(),
                         header ? "the header says neither dB nor linear gains"
                                : "no header says whether the gains are dB or linear");
    }
    table.scale = *scale;
    return table;
}

CurveTable ReadCurveFile(const std::string& path, double sampleRate, CurveGains gains) {
    const auto unread = [](int number) {
        const std::string why = number == ENOENT   ? "no such file"
                                : number == EISDIR ? "a folder, not a file"
                                : number != 0      ? std::strerror(number)
                                                   : "it cannot be opened";
        return CurveError(0, "cannot read it: " + why);
    };
    // Some systems open a folder and fail its first read, others refuse to open it at all.
    std::error_code kind;
    if (std::filesystem::is_directory(path, kind)) {
        throw unread(EISDIR);
    }
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw unread(errno);
    }
    // A folder that opens fails its first read.
    errno = 0;
    file.peek();
    if (file.bad()) {
        throw unread(errno);
    }
    return ReadCurve(file, sampleRate, gains);
}

}  // namespace zarni
