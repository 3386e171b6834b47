#include "design/threads/design_threads.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/usable_cores.h"

namespace zarni::design {

namespace {

// A waiting thread reads its word this many times (some microseconds) before it sleeps: the jobs
// of one iteration follow each other closely and a wake-up from sleep costs more, but reading
// longer only takes the time of another thread of the machine.
constexpr int kPolls = 4096;

std::atomic<int> threadLimit{kDefaultDesignThreads};

// The thread count kThreadsVariable holds, 0 when it holds none.
int VariableThreads() {
    const char* text = std::getenv(kThreadsVariable);
    if (text == nullptr) {
        return 0;
    }
    const char* end = text + std::strlen(text);
    int threads = 0;
    const auto [last, error] = std::from_chars(text, end, threads);
    if (error != std::errc() || last != end || threads < 1 || threads > kMaxDesignThreads) {
        return 0;
    }
    return threads;
}

}  // namespace

DesignThreads::DesignThreads(int threads) {
    const int wanted = std::clamp(threads - 1, 0, kMaxDesignThreads - 1);
    try {
        for (; helperCount_ < wanted; ++helperCount_) {
            helpers_[helperCount_] = std::thread(&DesignThreads::Help, this);
        }
    } catch (const std::exception&) {
        // Refused by the system or out of memory: the blocks are shared among those that run.
        // Catching here also keeps the started ones joinable by the destructor.
    }
}

template <typename T>
void DesignThreads::AwaitChange(const std::atomic<T>& word, T seen) {
    for (int p = 0; p < kPolls; ++p) {
        if (word.load(std::memory_order_acquire) != seen) {
            return;
        }
    }
    std::unique_lock<std::mutex> lock(sleepMutex_);
    // Counted before the word is read again: a waker that moves the word after this read sees
    // the sleeper and wakes it (both sequentially consistent).
    sleepers_.fetch_add(1);
    wake_.wait(lock, [&] { return word.load() != seen; });
    sleepers_.fetch_sub(1);
}

void DesignThreads::WakeSleepers() {
    if (sleepers_.load() == 0) {
        return;
    }
    // Taking the lock orders the move before a sleeper's last read or after its wait began.
    { const std::lock_guard<std::mutex> lock(sleepMutex_); }
    wake_.notify_all();
}

DesignThreads::~DesignThreads() {
    quit_.store(true);
    signal_.fetch_add(1);
    WakeSleepers();
    for (int t = 0; t < helperCount_; ++t) {
        helpers_[t].join();
    }
}

void DesignThreads::TakeBlocks(std::uint64_t generation) {
    std::uint64_t cursor = cursor_.load(std::memory_order_acquire);
    for (;;) {
        const std::uint64_t count = (cursor >> kIndexBits) & kIndexMask;
        const std::uint64_t next = cursor & kIndexMask;
        if ((cursor >> (2 * kIndexBits)) != generation || next >= count ||
            ended_.load(std::memory_order_relaxed)) {
            return;
        }
        if (!cursor_.compare_exchange_weak(cursor, cursor + 1, std::memory_order_acq_rel)) {
            continue;
        }
        // The block is ours: the job cannot change before it is counted as done.
        const auto work = work_.load(std::memory_order_relaxed);
        if (!work(context_.load(std::memory_order_relaxed), static_cast<std::int32_t>(next))) {
            ended_.store(true, std::memory_order_relaxed);
        }
        done_.fetch_add(1);
        WakeSleepers();
        cursor = cursor_.load(std::memory_order_acquire);
    }
}

void DesignThreads::Help() {
    std::uint32_t seen = 0;
    for (;;) {
        AwaitChange(signal_, seen);
        seen = signal_.load(std::memory_order_acquire);
        if (quit_.load()) {
            return;
        }
        TakeBlocks(cursor_.load(std::memory_order_acquire) >> (2 * kIndexBits));
    }
}

void DesignThreads::Run(std::int32_t count, bool (*work)(void* context, std::int32_t block),
                        void* context) {
    ++generation_;
    work_.store(work, std::memory_order_relaxed);
    context_.store(context, std::memory_order_relaxed);
    ended_.store(false, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    const std::uint64_t job = (generation_ << (2 * kIndexBits)) |
                              ((static_cast<std::uint64_t>(count) & kIndexMask) << kIndexBits);
    cursor_.store(job, std::memory_order_release);
    signal_.fetch_add(1);
    WakeSleepers();
    TakeBlocks(generation_);
    // Closing the job counts the blocks taken; only those can still be running.
    const std::uint64_t closed = cursor_.exchange(generation_ << (2 * kIndexBits));
    const auto taken = static_cast<std::int32_t>(closed & kIndexMask);
    for (std::int32_t done = done_.load(std::memory_order_acquire); done < taken;
         done = done_.load(std::memory_order_acquire)) {
        AwaitChange(done_, done);
    }
}

int ThreadsFor(std::uint64_t work, std::uint64_t least, std::uint64_t perThread) {
    if (work < least) {
        return 1;
    }
    const std::uint64_t wanted = std::max(work / perThread, std::uint64_t{2});
    const int limit = DesignThreadLimit();
    const int threads = limit != kDefaultDesignThreads ? limit : DefaultDesignThreads();
    return static_cast<int>(std::min(wanted, static_cast<std::uint64_t>(threads)));
}

int DefaultDesignThreads() {
    const int chosen = VariableThreads();
    if (chosen != 0) {
        return chosen;
    }
    return std::clamp(platform::UsableCores(), 1, kMaxDesignThreads);
}

void LimitDesignThreads(int threads) {
    threadLimit.store(threads <= kDefaultDesignThreads ? kDefaultDesignThreads
                                                       : std::min(threads, kMaxDesignThreads),
                      std::memory_order_relaxed);
}

int DesignThreadLimit() {
    return threadLimit.load(std::memory_order_relaxed);
}

void RunBlocks(DesignThreads* threads, std::int32_t count,
               bool (*work)(void* context, std::int32_t block), void* context) {
    if (threads != nullptr && threads->Count() > 1) {
        threads->Run(count, work, context);
        return;
    }
    for (std::int32_t b = 0; b < count; ++b) {
        if (!work(context, b)) {
            return;
        }
    }
}

}  // namespace zarni::design
