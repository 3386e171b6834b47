#include <gtest/gtest.h>

#include <vector>

#include "design/robust/grid.h"
#include "design/threads/design_threads.h"

namespace zarni::design {
namespace {

// Grids of many blocks, with bands narrower than a spacing, a band ending at 0.5 where equal
// cosines are dropped, and antisymmetric cases: the same grid on one thread and on four, its
// abscissas strictly descending, every band's upper edge a grid point.
TEST(RobustGridTest, SameGridOnThreads) {
    struct Row {
        std::int32_t order;
        bool symmetric;
        std::vector<GeneralBand> bands;
    };
    const std::vector<Row> rows = {
        {1023, true, {{0.0, 0.2, 1.0, 1.0}, {0.2 + 3.0 / 1023, 0.5, 0.0, 1.0}}},
        {400, true, {{0.0, 0.1, 1.0, 1.0}, {0.15, 0.1501, 0.0, 1.0}, {0.2, 0.5, 0.0, 3.0}}},
        {511, false, {{0.0, 0.02, 0.0, 1.0}, {0.05, 0.45, 1.0, 1.0}, {0.48, 0.5, 0.0, 1.0}}},
        {600, false, {{0.01, 0.49, 1.0, 1.0}}},
    };
    DesignThreads threads(4);
    for (const Row& row : rows) {
        GeneralDesign design;
        design.order = row.order;
        design.symmetric = row.symmetric;
        design.bands = row.bands;
        const RobustCase c = RobustCaseOf(design);
        RobustGrid alone;
        RobustGrid shared;
        BuildRobustGrid(design, c, alone, nullptr);
        BuildRobustGrid(design, c, shared, &threads);
        EXPECT_EQ(alone.freq, shared.freq) << row.order;
        EXPECT_EQ(alone.end, shared.end) << row.order;
        EXPECT_EQ(alone.offset, shared.offset) << row.order;
        EXPECT_EQ(alone.desired, shared.desired) << row.order;
        EXPECT_EQ(alone.weight, shared.weight) << row.order;
        EXPECT_EQ(alone.bandStart, shared.bandStart) << row.order;
        ASSERT_GT(alone.Size(), 2048) << row.order;
        for (std::int32_t i = 1; i < alone.Size(); ++i) {
            ASSERT_LT(AbscissaDifference(alone.end[i], alone.offset[i], alone.end[i - 1],
                                         alone.offset[i - 1]),
                      0.0)
                << row.order << " point " << i;
        }
        for (std::size_t b = 0; b + 1 < alone.bandStart.size(); ++b) {
            const RobustBandSpan span = RobustBandSpanOf(design, c, b);
            if (span.points > 0) {
                EXPECT_EQ(alone.freq[static_cast<std::size_t>(alone.bandStart[b + 1] - 1)],
                          span.upper)
                    << row.order << " band " << b;
            }
        }
    }
}

}  // namespace
}  // namespace zarni::design
