#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "platform/whole_file.h"

namespace zarni::platform {
namespace {

using testing_support::Bytes;
using testing_support::FilesTest;
using testing_support::ReadBytes;

// A new file and a replaced one hold exactly the bytes given, and nothing is left beside them.
TEST_F(FilesTest, ReplacesWholeAndLeavesNothingBeside) {
    const std::filesystem::path target = folder / "taps.txt";
    const std::vector<std::uint8_t> first = Bytes("first\n");
    const std::vector<std::uint8_t> second = Bytes("second, longer than the first\n");
    ASSERT_TRUE(WriteWholeFile(target.string(), first));
    EXPECT_EQ(ReadBytes(target), first);
    ASSERT_TRUE(WriteWholeFile(target.string(), second));
    EXPECT_EQ(ReadBytes(target), second);
    ASSERT_TRUE(WriteWholeFile(target.string(), {}));
    EXPECT_TRUE(ReadBytes(target).empty());
    EXPECT_EQ(Entries(), std::vector<std::string>{"taps.txt"});
}

// Text line ends: what the platform's text mode reads back is what was given, whatever the
// platform writes for a line end.
TEST_F(FilesTest, PlatformTextReadsBackAsGiven) {
    const std::filesystem::path target = folder / "IROut.txt";
    const std::string lines = " 0.12500000000000000000\n-0.12500000000000000000\n";
    ASSERT_TRUE(WriteWholeFile(target.string(), Bytes(lines), LineEnds::kPlatformText));
    std::FILE* file = std::fopen(target.string().c_str(), "r");
    ASSERT_NE(file, nullptr);
    std::string read;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        read.push_back(static_cast<char>(c));
    }
    std::fclose(file);
    EXPECT_EQ(read, lines);
    const std::vector<std::uint8_t> raw = ReadBytes(target);
    EXPECT_TRUE(raw == Bytes(lines) ||
                raw == Bytes(" 0.12500000000000000000\r\n-0.12500000000000000000\r\n"));
}

// Names that cannot be written: each fails with its reason, the old file next to it stays as it
// was and no temporary file is left.
TEST_F(FilesTest, FailuresNameTheirReasonAndLeaveTheOldFile) {
    const std::filesystem::path old = folder / "old.txt";
    const std::vector<std::uint8_t> kept = Bytes("the user's file\n");
    ASSERT_TRUE(WriteWholeFile(old.string(), kept));
    std::filesystem::create_directory(folder / "sub");
    struct Case {
        const char* name;
        std::string path;
        WriteFault fault;
        const char* text;
    };
    const Case cases[] = {
        {"missing folder", (folder / "nowhere" / "taps.txt").string(), WriteFault::kNoFolder,
         "no such folder"},
        {"a folder", (folder / "sub").string(), WriteFault::kIsFolder, "it is a folder"},
        {"empty name", "", WriteFault::kNoFolder, "no such folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WriteResult result = WriteWholeFile(c.path, Bytes("new\n"));
        EXPECT_FALSE(result);
        EXPECT_EQ(result.fault, c.fault);
        EXPECT_EQ(WriteFaultText(result), c.text);
    }
    EXPECT_EQ(ReadBytes(old), kept);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"old.txt", "sub"}));
    EXPECT_TRUE(std::filesystem::is_empty(folder / "sub"));
}

// A file its owner made read-only is not replaced, though its folder would allow it. A process
// that may write it anyway (root on a POSIX system) has nothing to show.
TEST_F(FilesTest, AReadOnlyFileStays) {
    const std::filesystem::path target = folder / "kept.txt";
    ASSERT_TRUE(WriteWholeFile(target.string(), Bytes("kept\n")));
    std::filesystem::permissions(target,
                                 std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_write |
                                     std::filesystem::perms::others_write,
                                 std::filesystem::perm_options::remove);
    if (std::ofstream(target, std::ios::app)) {
        GTEST_SKIP() << "this process may write a read-only file";
    }
    const WriteResult result = WriteWholeFile(target.string(), Bytes("new\n"));
    EXPECT_EQ(result.fault, WriteFault::kPermission);
    EXPECT_EQ(ReadBytes(target), Bytes("kept\n"));
    EXPECT_EQ(Entries(), std::vector<std::string>{"kept.txt"});
}

TEST(WriteFaultTextTest, EveryFaultHasItsWords) {
    struct Row {
        WriteFault fault;
        std::int32_t code;
        const char* text;
    };
    const Row rows[] = {
        {WriteFault::kNoSpace, 28, "no space left on the device"},
        {WriteFault::kPermission, 13, "permission denied"},
        {WriteFault::kNoFolder, 2, "no such folder"},
        {WriteFault::kReadOnly, 30, "read-only file system"},
        {WriteFault::kIsFolder, 21, "it is a folder"},
        {WriteFault::kTooLarge, 27, "the file would be larger than the system allows"},
        {WriteFault::kOther, 5, "the system refused it (error 5)"},
    };
    for (const Row& row : rows) {
        WriteResult result;
        result.fault = row.fault;
        result.systemCode = row.code;
        EXPECT_EQ(WriteFaultText(result), row.text);
    }
}

}  // namespace
}  // namespace zarni::platform
