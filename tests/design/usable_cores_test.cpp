#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

#include "design/threads/design_threads.h"
#include "platform/usable_cores.h"

namespace zarni::design {
namespace {

// The count follows the mask of the thread that asks: a thread allowed on one core or two gets
// that many, whatever the machine has.
TEST(UsableCoresTest, FollowTheAffinityMask) {
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    std::vector<int> allowed;
    for (int cpu = 0; cpu < CPU_SETSIZE && allowed.size() < 2; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            allowed.push_back(cpu);
        }
    }
    const int whole = platform::UsableCores();
    EXPECT_GE(whole, 1);
    EXPECT_LE(whole, CPU_COUNT(&all));
    for (std::size_t cores = 1; cores <= allowed.size(); ++cores) {
        int seen = 0;
        int threads = 0;
        std::thread pinned([&] {
            cpu_set_t some;
            CPU_ZERO(&some);
            for (std::size_t c = 0; c < cores; ++c) {
                CPU_SET(allowed[c], &some);
            }
            if (sched_setaffinity(0, sizeof(some), &some) == 0) {
                seen = platform::UsableCores();
                threads = ThreadsFor(std::uint64_t{1} << 62, 100, 100);
            }
        });
        pinned.join();
        EXPECT_EQ(seen, std::min(static_cast<int>(cores), whole));
        if (std::getenv(kThreadsVariable) == nullptr) {
            EXPECT_EQ(threads, seen);
        }
    }
}

}  // namespace
}  // namespace zarni::design
