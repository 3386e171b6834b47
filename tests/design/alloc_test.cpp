// The exchange loop never allocates: every global allocation is counted. The count may not change
// between the first iteration's progress text and the closing "100%", and a design run a second
// time, on a workspace already large enough, allocates nothing at all.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string_view>
#include <vector>

#include "design/dialog_exchange/run_exchange.h"
#include "design_examples.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace zarni::design {
namespace {

// Notes the allocation count at the first and at the last progress text; allocates nothing itself.
class CountingReporter final : public DesignReporter {
  public:
    void ShowStatus(std::string_view) override {}
    void ShowActivity(std::string_view) override {}
    void ShowProgress(std::string_view text) override {
        if (text == "0") {
            atFirstIteration = allocations.load();
        } else if (text == "100%") {
            atLoopEnd = allocations.load();
        }
    }
    void ShowPathHint(std::string_view) override {}
    bool WriteFileWanted() override { return false; }

    long atFirstIteration = -1;
    long atLoopEnd = -2;
};

TEST(ExchangeLoopTest, DoesNotAllocate) {
    for (const char* name : {"Hilbert 255 taps iteration limit", "default 44100 Hz",
                             "band-stop even 40 taps five bands"}) {
        std::vector<double> taps(static_cast<std::size_t>(testing::Example(name).order));
        for (const bool warm : {false, true}) {
            DesignSettings s = testing::Example(name);  // the run raises the copy's first edge
            CountingReporter reporter;
            const long before = allocations.load();
            RunExchange(taps, s, reporter);
            EXPECT_GE(reporter.atFirstIteration, 0) << name;
            EXPECT_EQ(reporter.atLoopEnd, reporter.atFirstIteration) << name;
            if (warm) {
                EXPECT_EQ(allocations.load(), before) << name;
            }
        }
    }
}

}  // namespace
}  // namespace zarni::design
