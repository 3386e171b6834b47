#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "platform/whole_file.h"

namespace zarni::platform {
namespace {

using testing_support::Bytes;
using testing_support::FilesTest;

// The null device takes the bytes in place: nothing named after it appears in the folder, and no
// temporary file is left beside it.
TEST_F(FilesTest, TheNullDeviceIsWrittenInPlace) {
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const WriteResult result = WriteWholeFile("NUL", Bytes("taps\n"), LineEnds::kPlatformText);
    std::filesystem::current_path(previous);
    EXPECT_TRUE(result) << WriteFaultText(result);
    EXPECT_TRUE(Entries().empty());
}

}  // namespace
}  // namespace zarni::platform
