#pragma once

#include <algorithm>
#include <initializer_list>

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

// The worse of two exit statuses: the design's own end first (a stop, then a failed design), so
// that a file not written beside a failed design still exits as the failed design; then the
// others by number.
inline int Worse(int a, int b) {
    for (const int first : {kExitStopped, kExitFailed}) {
        if (a == first || b == first) {
            return first;
        }
    }
    return std::max(a, b);
}

}  // namespace zarni::host
