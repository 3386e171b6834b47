#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "design/threads/design_threads.h"
#include "design_examples.h"

namespace zarni::design {
namespace {

struct Counts {
    std::vector<std::atomic<int>> runs;
    std::int32_t stopAt;  // the block that returns false, or -1
};

bool CountBlock(void* context, std::int32_t block) {
    auto& c = *static_cast<Counts*>(context);
    c.runs[static_cast<std::size_t>(block)].fetch_add(1);
    return block != c.stopAt;
}

// Many jobs of every size on one set of threads: each block runs exactly once, and a block that
// returns false leaves later blocks unbegun on that thread and never runs one twice.
TEST(DesignThreadsTest, EveryBlockOnce) {
    for (const int threads : {1, 2, 3, kMaxDesignThreads}) {
        DesignThreads pool(threads);
        EXPECT_GE(pool.Count(), 1);
        for (int job = 0; job < 300; ++job) {
            const std::int32_t count = 1 + job % 37;
            Counts c{std::vector<std::atomic<int>>(static_cast<std::size_t>(count)), -1};
            RunBlocks(&pool, count, CountBlock, &c);
            for (std::int32_t b = 0; b < count; ++b) {
                ASSERT_EQ(c.runs[static_cast<std::size_t>(b)].load(), 1) << threads << " " << job;
            }
            Counts stopped{std::vector<std::atomic<int>>(static_cast<std::size_t>(count)),
                           count / 2};
            RunBlocks(&pool, count, CountBlock, &stopped);
            EXPECT_EQ(stopped.runs[static_cast<std::size_t>(count / 2)].load(), 1);
            for (const auto& r : stopped.runs) {
                ASSERT_LE(r.load(), 1);
            }
        }
    }
}

TEST(DesignThreadsTest, ThreadsForTheWork) {
    const int hardware = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    const auto expect = [hardware](int wanted) { return std::min(wanted, hardware); };
    EXPECT_EQ(ThreadsFor(99, 100, 10), 1);
    EXPECT_EQ(ThreadsFor(100, 100, 1000), expect(2));
    EXPECT_EQ(ThreadsFor(500, 100, 100), expect(5));
    EXPECT_EQ(ThreadsFor(std::uint64_t{1} << 62, 100, 100), expect(kMaxDesignThreads));
    LimitDesignThreads(3);
    EXPECT_EQ(ThreadsFor(500, 100, 100), expect(3));
    LimitDesignThreads(kMaxDesignThreads);
}

// On a system that lists a process's threads (Linux), none of ours is left after a design that
// used several.
TEST(DesignThreadsTest, NoneOutlivesTheDesign) {
    const std::filesystem::path tasks = "/proc/self/task";
    if (!std::filesystem::exists(tasks)) {
        GTEST_SKIP() << "no thread list";
    }
    const auto count = [&tasks] {
        return std::distance(std::filesystem::directory_iterator(tasks),
                             std::filesystem::directory_iterator());
    };
    const auto before = count();
    DesignSettings s = testing::DefaultSettings(48000);
    s.order = 1023;  // about 4 million divisions per iteration: several threads
    s.edges[1] = 1000 / 48000.0;
    s.edges[2] = 1100 / 48000.0;
    s.desired[0] = 1;
    s.desired[1] = 0;
    const testing::DesignOutcome outcome = testing::RunExample(s);
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(count(), before);
}

}  // namespace
}  // namespace zarni::design
