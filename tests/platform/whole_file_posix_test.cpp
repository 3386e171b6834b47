#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "platform/whole_file.h"

namespace zarni::platform {
namespace {

using testing_support::Bytes;
using testing_support::FilesTest;
using testing_support::ReadBytes;

// The always-full device fails with the disk's reason and stays the device it was: nothing of
// it is removed or replaced, as root too.
TEST_F(FilesTest, AFullDeviceIsWrittenInPlaceAndKept) {
    struct stat before {};
    ASSERT_EQ(::stat("/dev/full", &before), 0);
    const WriteResult result = WriteWholeFile("/dev/full", Bytes("taps\n"));
    EXPECT_EQ(result.fault, WriteFault::kNoSpace);
    EXPECT_EQ(WriteFaultText(result), "no space left on the device");
    struct stat after {};
    ASSERT_EQ(::stat("/dev/full", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// A pipe gets the bytes in place and stays a pipe.
TEST_F(FilesTest, APipeIsWrittenInPlace) {
    const std::filesystem::path pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto reader = std::async(std::launch::async, [&pipe] { return ReadBytes(pipe); });
    const std::vector<std::uint8_t> bytes = Bytes("through the pipe\n");
    EXPECT_TRUE(WriteWholeFile(pipe.string(), bytes));
    EXPECT_EQ(reader.get(), bytes);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_EQ(Entries(), std::vector<std::string>{"pipe"});
}

// A write that fails part-way (here at the process's file size limit, which binds root too)
// leaves the old file exactly as it was and no temporary file beside it.
TEST_F(FilesTest, AFailedWriteLeavesTheOldFile) {
    const std::filesystem::path target = folder / "state.bin";
    const std::vector<std::uint8_t> old = Bytes("the previous state");
    ASSERT_TRUE(WriteWholeFile(target.string(), old));
    constexpr rlim_t kLimitBytes = 4096;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = kLimitBytes;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const WriteResult result =
        WriteWholeFile(target.string(), std::vector<std::uint8_t>(4 * kLimitBytes, 0x5A));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.fault, WriteFault::kTooLarge);
    EXPECT_EQ(result.systemCode, EFBIG);
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(Entries(), std::vector<std::string>{"state.bin"});
}

// With SIGXFSZ left at its default, the limit ends the write, not the process: the failure is
// told and no temporary file stays behind.
TEST_F(FilesTest, TheFileSizeLimitDoesNotEndTheProcess) {
    const std::filesystem::path target = folder / "taps.txt";
    const std::vector<std::uint8_t> old = Bytes("the previous taps");
    ASSERT_TRUE(WriteWholeFile(target.string(), old));
    constexpr rlim_t kLimitBytes = 4096;
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit small{};
            ::getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = kLimitBytes;
            ::setrlimit(RLIMIT_FSIZE, &small);
            const WriteResult result =
                WriteWholeFile(target.string(), std::vector<std::uint8_t>(4 * kLimitBytes, 0x5A));
            std::_Exit(result.fault == WriteFault::kTooLarge ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadBytes(target), old);
    EXPECT_EQ(Entries(), std::vector<std::string>{"taps.txt"});
}

// The replacement keeps the old file's permissions; a link stays a link to the replaced file.
TEST_F(FilesTest, KeepsPermissionsAndLinks) {
    const std::filesystem::path target = folder / "taps.txt";
    const std::filesystem::path link = folder / "link.txt";
    ASSERT_TRUE(WriteWholeFile(target.string(), Bytes("old\n")));
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    std::filesystem::create_symlink("taps.txt", link);
    ASSERT_TRUE(WriteWholeFile(link.string(), Bytes("new\n")));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), Bytes("new\n"));
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"link.txt", "taps.txt"}));
}

// A folder that may not be written. Root may write into any folder its mode forbids, so as root
// the kernel's own sysfs stands in: it takes no new files from anybody.
TEST_F(FilesTest, AFolderThatMayNotBeWritten) {
    std::filesystem::path target;
    if (::geteuid() == 0) {
        target = "/sys/zarni-write-probe.txt";
    } else {
        const std::filesystem::path locked = folder / "locked";
        std::filesystem::create_directory(locked);
        ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
        target = locked / "taps.txt";
    }
    const WriteResult result = WriteWholeFile(target.string(), Bytes("taps\n"));
    EXPECT_TRUE(result.fault == WriteFault::kPermission || result.fault == WriteFault::kReadOnly)
        << WriteFaultText(result);
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace zarni::platform
