/*
 * Gives file tests a private folder under the system's temporary directory and helpers that handle
 * contents as raw bytes. The folder, named from the steady clock, is made before the test body
 * runs; the body builds its paths from it and can list what it holds. Afterwards the whole tree is
 * removed.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace zarni::platform::testing_support {

inline std::vector<std::uint8_t> Bytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// A file that cannot be opened reads as empty, just like one with no bytes.
inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

// A folder of its own for each test, removed afterwards.
class FilesTest : public testing::Test {
  protected:
    void SetUp() override {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        folder = std::filesystem::temp_directory_path() / ("zarni-files-" + std::to_string(stamp));
        // create_directory returns false for a folder that already exists, so a clash of stamps
        // fails the test instead of sharing files.
        ASSERT_TRUE(std::filesystem::create_directory(folder));
    }
    // Read-only files and folders are made writable first: some systems remove nothing else.
    void TearDown() override {
        std::error_code error;
        // The walk below yields only what is inside the folder, so the folder itself is handled
        // here.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add, error);
        }
        std::filesystem::remove_all(folder, error);
    }
    // The names in the folder, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified; sorting lets tests compare with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder;
};

}  // namespace zarni::platform::testing_support
