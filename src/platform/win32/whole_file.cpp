#include "platform/whole_file.h"

#include <atomic>
#include <vector>

#include "platform/win32/windows_api.h"

namespace zarni::platform {
namespace {

constexpr int kTemporaryNameTries = 64;
// One WriteFile call at most; the rest follows in further calls.
constexpr std::size_t kChunkBytes = 1u << 30;

std::atomic<unsigned> temporaryCounter{0};

WriteResult Failed(DWORD error) {
    WriteResult result;
    result.systemCode = static_cast<std::int32_t>(error);
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            result.fault = WriteFault::kNoSpace;
            break;
        case ERROR_ACCESS_DENIED:
            result.fault = WriteFault::kPermission;
            break;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_FILE_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            result.fault = WriteFault::kNoFolder;
            break;
        case ERROR_WRITE_PROTECT:
            result.fault = WriteFault::kReadOnly;
            break;
        case ERROR_DIRECTORY:
            result.fault = WriteFault::kIsFolder;
            break;
        case ERROR_FILE_TOO_LARGE:
            result.fault = WriteFault::kTooLarge;
            break;
        default:
            result.fault = WriteFault::kOther;
            break;
    }
    return result;
}

// Text files end their lines with CR LF here, as the runtime's text mode writes them.
std::vector<std::uint8_t> WithLineEnds(std::span<const std::uint8_t> bytes, LineEnds lineEnds) {
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size());
    for (const std::uint8_t byte : bytes) {
        if (byte == '\n' && lineEnds == LineEnds::kPlatformText) {
            out.push_back('\r');
        }
        out.push_back(byte);
    }
    return out;
}

// ERROR_SUCCESS when every byte went out.
DWORD WriteAll(HANDLE file, const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t chunk =
            bytes.size() - done < kChunkBytes ? bytes.size() - done : kChunkBytes;
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, static_cast<DWORD>(chunk), &written, nullptr)) {
            return GetLastError();
        }
        if (written == 0) {
            return ERROR_HANDLE_DISK_FULL;
        }
        done += written;
    }
    return ERROR_SUCCESS;
}

WriteResult WriteInPlace(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return Failed(GetLastError());
    }
    const DWORD error = WriteAll(file, bytes);
    CloseHandle(file);
    return error == ERROR_SUCCESS ? WriteResult{} : Failed(error);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

WriteResult WriteBeside(const std::string& target, const std::vector<std::uint8_t>& bytes) {
    std::string folder = FolderOf(target);
    if (folder == ".") {
        folder = ".\\";
    }
    std::string temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int i = 0; i < kTemporaryNameTries && file == INVALID_HANDLE_VALUE; ++i) {
        temporary = folder + "~" + NameOf(target) + ".tmp-" +
                    std::to_string(GetCurrentProcessId()) + "-" +
                    std::to_string(temporaryCounter.fetch_add(1));
        file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            return Failed(GetLastError());
        }
    }
    if (file == INVALID_HANDLE_VALUE) {
        return Failed(ERROR_FILE_EXISTS);
    }
    DWORD error = WriteAll(file, bytes);
    if (error == ERROR_SUCCESS && !FlushFileBuffers(file)) {
        error = GetLastError();
    }
    if (!CloseHandle(file) && error == ERROR_SUCCESS) {
        error = GetLastError();
    }
    if (error == ERROR_SUCCESS &&
        !MoveFileExA(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
    }
    if (error != ERROR_SUCCESS) {
        DeleteFileA(temporary.c_str());
        return Failed(error);
    }
    return {};
}

}  // namespace

WriteResult WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes,
                           LineEnds lineEnds) {
    if (path.empty()) {
        return Failed(ERROR_PATH_NOT_FOUND);
    }
    const std::vector<std::uint8_t> content = WithLineEnds(bytes, lineEnds);
    // What the name is now: nothing yet, a file on a disk, or a device or pipe.
    HANDLE existing =
        CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (existing == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND) {
            return Failed(error);
        }
        return WriteBeside(path, content);
    }
    const DWORD type = GetFileType(existing);
    CloseHandle(existing);
    if (type != FILE_TYPE_DISK) {
        return WriteInPlace(path, content);
    }
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Failed(ERROR_DIRECTORY);
    }
    // A file the user marked read-only stays as it is.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return Failed(ERROR_ACCESS_DENIED);
    }
    return WriteBeside(path, content);
}

}  // namespace zarni::platform
