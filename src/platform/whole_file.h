#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zarni::platform {

// Why a file could not be written, as the operating system put it.
enum class WriteFault : std::int32_t {
    kNone = 0,
    kNoSpace = 1,     // the disk or the user's quota is full
    kPermission = 2,  // the folder or the file may not be written
    kNoFolder = 3,    // the folder does not exist
    kReadOnly = 4,    // the file system is mounted read-only
    kIsFolder = 5,    // the name is that of a folder
    kTooLarge = 6,    // larger than the system lets this process write
    kOther = 7,       // anything else; see WriteResult::systemCode
};

struct WriteResult {
    WriteFault fault = WriteFault::kNone;
    std::int32_t systemCode = 0;  // the system's own error number; 0 when written
    explicit operator bool() const { return fault == WriteFault::kNone; }
};

// How line ends reach the file: as given, or as the platform's text files end their lines.
enum class LineEnds : std::int32_t { kAsGiven, kPlatformText };

// Writes bytes as the whole content of the file at path. A regular file, or a name not taken
// yet, is replaced only once the new content is complete: it goes to a temporary file beside
// the target, flushed to the disk and renamed over it, so a failure leaves the old file as it
// was and removes only the temporary one. The new file keeps the old one's permissions, a link
// leads to the file it names, and a file its owner made read-only is not replaced. A name that
// is not a regular file (a device, a pipe) is written in place and is never removed or replaced.
WriteResult WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                           LineEnds lineEnds = LineEnds::kAsGiven);

// The reason of a failed write in a few words ("no space left on the device").
std::string WriteFaultText(const WriteResult& result);

}  // namespace zarni::platform
