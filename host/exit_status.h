#pragma once

#include <algorithm>

namespace zarni::host {

// zarni-host's exit statuses.
inline constexpr int kExitFinished = 0;
inline constexpr int kExitModuleFailed = 1;
inline constexpr int kExitBadOption = 2;
inline constexpr int kExitMayBeBad = 3;  // also a band missed by far
inline constexpr int kExitFailed = 4;
inline constexpr int kExitFileFailed = 5;
inline constexpr int kExitStopped = 130;  // as a shell reports a program ended by Ctrl-C

inline bool Finished(int exit) {
    return exit == kExitFinished || exit == kExitMayBeBad;
}

// The worse of two exit statuses: a stop first, then the others by number.
inline int Worse(int a, int b) {
    if (a == kExitStopped || b == kExitStopped) {
        return kExitStopped;
    }
    return std::max(a, b);
}

}  // namespace zarni::host
