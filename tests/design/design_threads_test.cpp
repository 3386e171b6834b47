#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "design/threads/design_threads.h"
#include "design_examples.h"
#include "platform/environment.h"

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
    const int cores = DefaultDesignThreads();
    ASSERT_GE(cores, 1);
    ASSERT_LE(cores, kMaxDesignThreads);
    const auto expect = [cores](int wanted) { return std::min(wanted, cores); };
    EXPECT_EQ(ThreadsFor(99, 100, 10), 1);
    EXPECT_EQ(ThreadsFor(100, 100, 1000), expect(2));
    EXPECT_EQ(ThreadsFor(500, 100, 100), expect(5));
    EXPECT_EQ(ThreadsFor(std::uint64_t{1} << 62, 100, 100), cores);
    // The caller's count holds whatever the cores; below 1 it restores the default.
    LimitDesignThreads(3);
    EXPECT_EQ(ThreadsFor(500, 100, 100), 3);
    EXPECT_EQ(ThreadsFor(99, 100, 10), 1);
    LimitDesignThreads(kMaxDesignThreads + 5);
    EXPECT_EQ(ThreadsFor(std::uint64_t{1} << 62, 100, 100), kMaxDesignThreads);
    LimitDesignThreads(-2);
    EXPECT_EQ(DesignThreadLimit(), kDefaultDesignThreads);
    EXPECT_EQ(ThreadsFor(std::uint64_t{1} << 62, 100, 100), cores);
}

// The variable sets the default when it holds a count from 1 to kMaxDesignThreads and nothing
// else; the caller's count still comes first.
TEST(DesignThreadsTest, DefaultFromTheVariable) {
    if (std::getenv(kThreadsVariable) != nullptr) {
        GTEST_SKIP() << "the variable is set for the whole run";
    }
    const int cores = DefaultDesignThreads();
    const struct {
        const char* value;
        int threads;
    } cases[] = {
        {"1", 1},
        {"3", 3},
        {"16", kMaxDesignThreads},
        {"0", cores},
        {"17", cores},
        {"-2", cores},
        {"3x", cores},
        {" 3", cores},
        {"", cores},
        {"99999999999", cores},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::SetEnvironmentValue(kThreadsVariable, c.value));
        EXPECT_EQ(DefaultDesignThreads(), c.threads) << "\"" << c.value << "\"";
        EXPECT_EQ(ThreadsFor(std::uint64_t{1} << 62, 100, 100), c.threads) << c.value;
    }
    ASSERT_TRUE(platform::SetEnvironmentValue(kThreadsVariable, "5"));
    LimitDesignThreads(2);
    EXPECT_EQ(ThreadsFor(std::uint64_t{1} << 62, 100, 100), 2);
    LimitDesignThreads(kDefaultDesignThreads);
    ASSERT_TRUE(platform::SetEnvironmentValue(kThreadsVariable, ""));
}

// Blocks long enough that the caller sleeps until the helpers' last one ends.
bool SlowBlock(void* context, std::int32_t block) {
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    return CountBlock(context, block);
}

// Helpers that went to sleep between jobs wake for the next one, and a caller that went to sleep
// waiting for their blocks wakes when they end: every block runs once and the run returns.
TEST(DesignThreadsTest, SleepersWake) {
    DesignThreads pool(4);
    for (int job = 0; job < 20; ++job) {
        std::this_thread::sleep_for(std::chrono::milliseconds(job % 3));
        Counts c{std::vector<std::atomic<int>>(16), -1};
        RunBlocks(&pool, 16, SlowBlock, &c);
        for (const auto& r : c.runs) {
            ASSERT_EQ(r.load(), 1) << job;
        }
    }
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
    // A joined thread has ended, but the system may list it a moment longer, until it is reaped.
    for (int wait = 0; wait < 1000 && count() != before; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(count(), before);
}

}  // namespace
}  // namespace zarni::design
