#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace zarni::design {

// Threads a design may use at most, the caller's own among them: at 15 the longest designs run
// in 0.55 to 0.6 of their time at 8.
inline constexpr int kMaxDesignThreads = 16;

// For LimitDesignThreads: the count DefaultDesignThreads gives.
inline constexpr int kDefaultDesignThreads = 0;

// The environment variable that sets the default thread count: a whole number of threads,
// 1 to kMaxDesignThreads.
inline constexpr char kThreadsVariable[] = "ZARNI_THREADS";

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
    // Reads `word` until it differs from `seen`, some microseconds, then sleeps until it does.
    template <typename T>
    void AwaitChange(const std::atomic<T>& word, T seen);
    // Wakes every sleeper of AwaitChange after a word it may wait on has moved.
    void WakeSleepers();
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
    // Counts the jobs posted and the end: idle helpers sleep on it until it moves.
    std::atomic<std::uint32_t> signal_{0};
    // Where waits that polled in vain sleep: a mutex and condition variable, whose wake-ups every
    // thread library keeps; sleepers_ spares the wakers the lock while nobody sleeps.
    std::mutex sleepMutex_;
    std::condition_variable wake_;
    std::atomic<int> sleepers_{0};
};

// Below this many divisions (or terms) per pass a design runs on the caller's thread alone:
// starting and waking helpers would cost more than they take over. Measured on the dialog's
// exchange, two threads pay off from about 2^17 in the Linux build and from about 2^19 in the i686
// build under Wine.
inline constexpr std::uint64_t kThreadedWork = std::uint64_t{1} << 19;
// Above it, one thread per this many: under Wine a share below it costs more in waking than it
// saves (511 taps, 2^20: four threads beat eight).
inline constexpr std::uint64_t kWorkPerThread = std::uint64_t{1} << 18;

// Threads for `work` units per iteration: 1 below `least`, else one per perThread units and at
// least 2, at most the count LimitDesignThreads set or, without one, DefaultDesignThreads.
int ThreadsFor(std::uint64_t work, std::uint64_t least, std::uint64_t perThread);

// The threads a design may use when its caller names no count: kThreadsVariable's value where it
// holds one, else the cores the process may use (its affinity mask and CPU quota), at most
// kMaxDesignThreads.
int DefaultDesignThreads();

// At most `threads` threads (1 to kMaxDesignThreads, whatever the cores) from now on, for every
// design of the process; kDefaultDesignThreads (or less) restores DefaultDesignThreads.
void LimitDesignThreads(int threads);

// The limit of LimitDesignThreads, kDefaultDesignThreads when none is set.
int DesignThreadLimit();

// Runs the blocks on `threads` when there are any, else on the calling thread alone.
void RunBlocks(DesignThreads* threads, std::int32_t count,
               bool (*work)(void* context, std::int32_t block), void* context);

}  // namespace zarni::design
