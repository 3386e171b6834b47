#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/whole_file.h"

namespace zarni::platform {
namespace {

// Names tried for the temporary file before giving up on a folder full of them.
constexpr int kTemporaryNameTries = 64;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the process's umask, as any new file is
constexpr mode_t kPermissionBits = 07777;

std::atomic<unsigned> temporaryCounter{0};

// A write past the process's file size limit raises SIGXFSZ, whose default ends the process
// before the temporary file is removed or the reason told. While held here the write fails with
// EFBIG instead, and the signal it left pending for this thread is taken back.
class FileSizeSignalHeld {
  public:
    FileSizeSignalHeld() {
        sigemptyset(&held_);
        sigaddset(&held_, SIGXFSZ);
        pthread_sigmask(SIG_BLOCK, &held_, &previous_);
        sigset_t pending;
        wasPending_ = sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1;
    }
    ~FileSizeSignalHeld() {
        sigset_t pending;
        if (!wasPending_ && sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1) {
            const timespec now{};
            static_cast<void>(sigtimedwait(&held_, nullptr, &now));
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
    FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

  private:
    sigset_t held_{};
    sigset_t previous_{};
    bool wasPending_ = false;
};

WriteResult Failed(int error) {
    WriteResult result;
    result.systemCode = error;
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            result.fault = WriteFault::kNoSpace;
            break;
        case EACCES:
        case EPERM:
            result.fault = WriteFault::kPermission;
            break;
        case ENOENT:
        case ENOTDIR:
            result.fault = WriteFault::kNoFolder;
            break;
        case EROFS:
            result.fault = WriteFault::kReadOnly;
            break;
        case EISDIR:
            result.fault = WriteFault::kIsFolder;
            break;
        case EFBIG:
            result.fault = WriteFault::kTooLarge;
            break;
        default:
            result.fault = WriteFault::kOther;
            break;
    }
    return result;
}

// 0 when every byte went out, else the error.
int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    const FileSizeSignalHeld held;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

WriteResult WriteInPlace(const std::string& path, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return Failed(errno);
    }
    const int written = WriteAll(fd, bytes);
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (written != 0 || closed != 0) {
        return Failed(written != 0 ? written : closed);
    }
    return {};
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a link leads to is the one replaced, never the link itself.
std::string Followed(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

WriteResult WriteBeside(const std::string& target, const struct stat* old,
                        std::span<const std::uint8_t> bytes) {
    const std::string folder = FolderOf(target);
    std::string temporary;
    int fd = -1;
    for (int i = 0; i < kTemporaryNameTries && fd < 0; ++i) {
        temporary = folder + "/." + NameOf(target) + ".tmp-" + std::to_string(::getpid()) + "-" +
                    std::to_string(temporaryCounter.fetch_add(1));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (fd < 0 && errno != EEXIST) {
            return Failed(errno);
        }
    }
    if (fd < 0) {
        return Failed(EEXIST);
    }
    if (old != nullptr) {
        // The replacement keeps the permissions and, where the process may give it, the owner;
        // failing that it stays the process's own file, as a new one would be.
        static_cast<void>(::fchmod(fd, old->st_mode & kPermissionBits));
        static_cast<void>(::fchown(fd, old->st_uid, old->st_gid) == 0 ||
                          ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) == 0);
    }
    int error = WriteAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Failed(error);
    }
    // The rename itself reaches the disk with the folder's entry.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    return {};
}

}  // namespace

WriteResult WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes, LineEnds) {
    if (path.empty()) {
        return Failed(ENOENT);
    }
    const std::string target = Followed(path);
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) {
        if (errno != ENOENT) {
            return Failed(errno);
        }
        return WriteBeside(target, nullptr, bytes);
    }
    if (S_ISDIR(old.st_mode)) {
        return Failed(EISDIR);
    }
    if (!S_ISREG(old.st_mode)) {
        return WriteInPlace(target, bytes);
    }
    // A file the user may not write stays as it is, though its folder would allow replacing it.
    if (::access(target.c_str(), W_OK) != 0) {
        return Failed(errno);
    }
    return WriteBeside(target, &old, bytes);
}

}  // namespace zarni::platform
