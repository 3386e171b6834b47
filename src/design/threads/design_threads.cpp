#include "design/threads/design_threads.h"

#include <algorithm>
#include <exception>

namespace zarni::design {

namespace {

// A helper polls this many times for the next job before it sleeps: the jobs of one iteration
// follow each other within microseconds, a wake-up from sleep costs more.
constexpr int kPolls = 2000;

std::atomic<int> threadLimit{kMaxDesignThreads};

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

DesignThreads::~DesignThreads() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        quit_.store(true);
    }
    wake_.notify_all();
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
        done_.fetch_add(1, std::memory_order_release);
        cursor = cursor_.load(std::memory_order_acquire);
    }
}

void DesignThreads::Help() {
    std::uint64_t seen = 0;
    const auto generationOf = [this] {
        return cursor_.load(std::memory_order_acquire) >> (2 * kIndexBits);
    };
    for (;;) {
        for (int p = 0; p < kPolls && generationOf() == seen && !quit_.load(); ++p) {
            std::this_thread::yield();
        }
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return generationOf() != seen || quit_.load(); });
        }
        if (quit_.load()) {
            return;
        }
        seen = generationOf();
        TakeBlocks(seen);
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
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        cursor_.store(job, std::memory_order_release);
    }
    wake_.notify_all();
    TakeBlocks(generation_);
    // Closing the job counts the blocks taken; only those can still be running.
    const std::uint64_t closed = cursor_.exchange(generation_ << (2 * kIndexBits));
    const auto taken = static_cast<std::int32_t>(closed & kIndexMask);
    while (done_.load(std::memory_order_acquire) < taken) {
        std::this_thread::yield();
    }
}

int ThreadsFor(std::uint64_t work, std::uint64_t least, std::uint64_t perThread) {
    if (work < least) {
        return 1;
    }
    const std::uint64_t wanted = std::max(work / perThread, std::uint64_t{2});
    const auto hardware =
        static_cast<std::uint64_t>(std::max(1U, std::thread::hardware_concurrency()));
    const auto limit = static_cast<std::uint64_t>(threadLimit.load(std::memory_order_relaxed));
    return static_cast<int>(std::min({wanted, hardware, limit}));
}

void LimitDesignThreads(int threads) {
    threadLimit.store(std::clamp(threads, 1, kMaxDesignThreads), std::memory_order_relaxed);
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
