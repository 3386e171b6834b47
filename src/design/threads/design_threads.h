#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace zarni::design {

// Threads a design may use at most, the caller's own among them (also bounded by the machine's
// hardware threads): at 15 the longest designs run in 0.55 to 0.6 of their time at 8.
inline constexpr int kMaxDesignThreads = 16;

// The helper threads of one design run: started by the constructor, stopped and joined by the
// destructor, so none outlives the run that made them. Run shares numbered blocks of work between
// them and the calling thread. One object serves one calling thread.
class DesignThreads {
  public:
    // threads - 1 helpers, fewer when the system refuses one; 1 or less starts none.
    explicit DesignThreads(int threads);
    ~DesignThreads();
    DesignThreads(const DesignThreads&) = delete;
    DesignThreads& operator=(const DesignThreads&) = delete;

    // Runs work(context, b) once for every block b = 0 ... count - 1, count below 2^22; once a
    // call returns false no further block is begun. Returns when every block begun has ended; a
    // helper that wakes late finds the job closed and touches nothing of it.
    void Run(std::int32_t count, bool (*work)(void* context, std::int32_t block), void* context);

    int Count() const { return helperCount_ + 1; }

  private:
    // The job in one word, so that taking a block checks its job too: generation (kGenerationBits)
    // | block count (kIndexBits) | next block (kIndexBits). A count of 0 closes the job.
    static constexpr int kIndexBits = 22;
    static constexpr std::uint64_t kIndexMask = (std::uint64_t{1} << kIndexBits) - 1;

    void Help();
    // Takes and runs blocks of the job of `generation` until none is left or a block ended it.
    void TakeBlocks(std::uint64_t generation);

    std::thread helpers_[kMaxDesignThreads - 1];
    int helperCount_ = 0;
    std::uint64_t generation_ = 0;  // of the last job, written by the caller only
    std::atomic<std::uint64_t> cursor_{0};
    std::atomic<bool (*)(void*, std::int32_t)> work_{nullptr};
    std::atomic<void*> context_{nullptr};
    std::atomic<bool> ended_{false};     // a block of the current job returned false
    std::atomic<std::int32_t> done_{0};  // blocks of the current job run to their end
    std::atomic<bool> quit_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
};

// Threads for `work` units per iteration: 1 below `least`, else one per perThread units and at
// least 2, at most kMaxDesignThreads, the machine's hardware threads and the limit of
// LimitDesignThreads.
int ThreadsFor(std::uint64_t work, std::uint64_t least, std::uint64_t perThread);

// For tests and benchmarks: at most `threads` threads from now on (kMaxDesignThreads restores).
void LimitDesignThreads(int threads);

// Runs the blocks on `threads` when there are any, else on the calling thread alone.
void RunBlocks(DesignThreads* threads, std::int32_t count,
               bool (*work)(void* context, std::int32_t block), void* context);

}  // namespace zarni::design
