#pragma once

#include <cstdint>

namespace zarni::design {

// Threads a design may use at most, the caller's own among them.
inline constexpr int kMaxDesignThreads = 8;

// Runs work(context, b) once for every block b = 0 ... count - 1 on up to `threads` threads, the
// caller's thread among them; once a call returns false no further block is begun. Threads are
// started here and joined before the return, so none outlives the call; when the system refuses
// one, the others do its share.
void RunBlocks(std::int32_t count, int threads, bool (*work)(void* context, std::int32_t block),
               void* context);

// 1 up to `work` units below twice perThread, then one thread per perThread units, at most
// kMaxDesignThreads, the machine's hardware threads and the limit of LimitDesignThreads.
int ThreadsFor(std::uint64_t work, std::uint64_t perThread);

// For tests and benchmarks: at most `threads` threads from now on (kMaxDesignThreads restores).
void LimitDesignThreads(int threads);

}  // namespace zarni::design
