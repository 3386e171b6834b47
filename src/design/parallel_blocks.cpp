#include "design/parallel_blocks.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace zarni::design {

namespace {

std::atomic<int> threadLimit{kMaxDesignThreads};

struct Shared {
    bool (*work)(void*, std::int32_t);
    void* context;
    std::int32_t count;
    std::atomic<std::int32_t> next{0};
    std::atomic<bool> ended{false};
};

void TakeBlocks(Shared& shared) {
    while (!shared.ended.load(std::memory_order_relaxed)) {
        const std::int32_t block = shared.next.fetch_add(1, std::memory_order_relaxed);
        if (block >= shared.count) {
            return;
        }
        if (!shared.work(shared.context, block)) {
            shared.ended.store(true, std::memory_order_relaxed);
        }
    }
}

}  // namespace

void RunBlocks(std::int32_t count, int threads, bool (*work)(void* context, std::int32_t block),
               void* context) {
    Shared shared;
    shared.work = work;
    shared.context = context;
    shared.count = count;
    std::thread helpers[kMaxDesignThreads - 1];
    const int helperCount = std::clamp(threads - 1, 0, std::min(kMaxDesignThreads - 1, count - 1));
    int started = 0;
    try {
        for (; started < helperCount; ++started) {
            helpers[started] = std::thread(TakeBlocks, std::ref(shared));
        }
    } catch (const std::system_error&) {
        // Fewer helpers: the blocks are shared among those that run.
    }
    TakeBlocks(shared);
    for (int t = 0; t < started; ++t) {
        helpers[t].join();
    }
}

int ThreadsFor(std::uint64_t work, std::uint64_t perThread) {
    const std::uint64_t wanted = work / perThread;
    if (wanted <= 1) {
        return 1;
    }
    const auto hardware =
        static_cast<std::uint64_t>(std::max(1U, std::thread::hardware_concurrency()));
    const auto limit = static_cast<std::uint64_t>(threadLimit.load(std::memory_order_relaxed));
    return static_cast<int>(std::min({wanted, hardware, limit}));
}

void LimitDesignThreads(int threads) {
    threadLimit.store(std::clamp(threads, 1, kMaxDesignThreads), std::memory_order_relaxed);
}

}  // namespace zarni::design
