/*
 * Checks the search that reduces the local extrema of a grid error to R + 1 alternating entries,
 * and the test of whether those entries agree in size. Hand-worked rows fix the choices at ties,
 * plateaus and grid ends, as well as the failure report. A random test then builds the candidate
 * list itself, prunes it with a plain one-at-a-time reference and expects the search to give the
 * same indices. Each case prepares its own Workspace before filling in the error, so no state
 * passes between cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "design/design_failure.h"
#include "design/dialog_exchange/error_is_level.h"
#include "design/dialog_exchange/locate_extremals.h"
#include "recording_reporter.h"

namespace zarni::design {
namespace {

using testing::RecordingReporter;

// Ordered comparisons with it are false. In the row that uses it, neither it nor the 0.5 to its
// right, which must be >= its left neighbour, can qualify; two extrema remain where three are
// needed.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct SearchRow {
    const char* name;
    std::vector<double> error;
    int r;
    std::vector<std::int32_t> expected;  // empty: "S Error"
};

TEST(LocateExtremalsTest, Table) {
    const SearchRow rows[] = {
        {"alternating, one surplus, the first is smaller",
         {0.1, 0.5, -0.2, 0.3, -0.6},
         2,
         {2, 3, 4}},
        {"two scans stop at a repeated sign", {0.3, 0.1, 0.4, 0.2, 0.5, -0.6, 0.2}, 2, {4, 5, 6}},
        {"a tie of the ends removes the first", {0.5, -0.5, 0.5, -0.5}, 2, {1, 2, 3}},
        {"a larger first end removes the last", {0.6, -0.5, 0.5, -0.4}, 2, {0, 1, 2}},
        {"two surplus: the smallest of all, then of the leading run",
         {0.9, -0.2, 0.8, -0.7, 0.6},
         2,
         {0, 3, 4}},
        {"equal to the left qualifies, equal to the right not, 0 never",
         {0.0, 0.5, 0.5, 0.0, -0.3, -0.3, 0.2},
         2,
         {2, 5, 6}},
        {"exactly R + 1", {1.0, -1.0, 1.0}, 2, {0, 1, 2}},
        {"constant error has no extremum", {0.2, 0.2, 0.2, 0.2}, 1, {}},
        {"not a number never qualifies", {kNaN, 0.5, -0.5, 0.5}, 2, {}},
        {"one-point grid", {0.7}, 1, {}},
        {"too few", {0.5, -0.5, 0.4}, 3, {}},
    };
    for (const SearchRow& row : rows) {
        const auto g = static_cast<std::int32_t>(row.error.size());
        Workspace ws;
        ws.Prepare(g, row.r);
        ws.gridError = row.error;
        // Taken after Prepare, so growth during the search shows up as a changed capacity.
        const auto capacity = ws.foundExtrema.capacity();
        RecordingReporter reporter;
        try {
            LocateExtremals(ws, row.r, g, reporter);
            EXPECT_EQ(ws.extremal, row.expected) << row.name;
            EXPECT_TRUE(reporter.calls.empty()) << row.name;
        } catch (const DesignFailure& failure) {
            EXPECT_TRUE(row.expected.empty()) << row.name;
            EXPECT_EQ(std::string(failure.text()), "S Error") << row.name;
            // A failing search reports exactly one progress text before it throws.
            EXPECT_EQ(reporter.calls, std::vector<std::string>{"progress:100%"}) << row.name;
        }
        // Outside the try block, so it also covers the rows that throw.
        EXPECT_EQ(ws.foundExtrema.capacity(), capacity) << row.name << ": the search allocated";
    }
}

// The removal one entry at a time, scan and erase, as the search is defined.
std::vector<std::int32_t> PruneOneByOne(const std::vector<double>& e,
                                        std::vector<std::int32_t> found, int r) {
    std::int64_t count = static_cast<std::int64_t>(found.size());
    // Both counters fall together: count stays equal to found.size(), and surplus is 1 only on the
    // last removal.
    for (std::int64_t surplus = count - (r + 1); surplus > 0; --surplus, --count) {
        bool up = e[found[0]] > 0;
        std::int64_t m = 0;
        bool alternating = true;
        for (std::int64_t p = 1; p < count; ++p) {
            const double value = e[found[p]];
            // Runs before the sign check, so the entry that repeats a sign also competes. For 0.9,
            // 0.8, -0.7, 0.6 the scan stops at 0.8 and removes it. The strict comparison keeps the
            // earlier of equals.
            if (std::fabs(value) < std::fabs(e[found[m]])) {
                m = p;
            }
            if (up && value < 0) {
                up = false;
            } else if (!up && value > 0) {
                up = true;
            } else {
                alternating = false;
                break;
            }
        }
        // With one surplus in a fully alternating list, removing an inner entry would leave two
        // neighbours of equal sign, so an end goes instead: ends 0.6 and -0.4 lose the last, equal
        // ends lose the first.
        if (alternating && surplus == 1) {
            m = std::fabs(e[found[0]]) > std::fabs(e[found[count - 1]]) ? count - 1 : 0;
        }
        found.erase(found.begin() + m);
    }
    found.resize(static_cast<std::size_t>(r + 1));
    return found;
}

// Random errors with few distinct magnitudes (ties) and long alternating runs, many surplus.
TEST(LocateExtremalsTest, SameSetAsRemovingOneAtATime) {
    // A fixed seed repeats the same trials, so a reported trial number can be reproduced.
    std::mt19937 random(12345);
    for (int trial = 0; trial < 300; ++trial) {
        const int g = 3 + static_cast<int>(random() % 400);
        const int levels = 1 + static_cast<int>(random() % 6);
        const int flipPercent = 50 + static_cast<int>(random() % 51);
        std::vector<double> error(static_cast<std::size_t>(g));
        double sign = 1.0;
        for (double& v : error) {
            if (static_cast<int>(random() % 100) < flipPercent) {
                sign = -sign;
            }
            // Magnitudes are whole numbers from 1 to levels, never 0, so every value has a sign
            // and ties are exact.
            v = sign * (1.0 + static_cast<double>(random() % static_cast<unsigned>(levels)));
        }
        std::vector<std::int32_t> found;
        for (int i = 0; i < g; ++i) {
            // The values standing in for a missing neighbour are not read: both end points have
            // their own conditions below.
            const double left = i > 0 ? error[i - 1] : -error[i];
            const double right = i + 1 < g ? error[i + 1] : 0.0;
            // Inside the grid a plateau yields only its last point: in 0.5, 0.5, 0.0 the second
            // 0.5 qualifies. An end point must strictly exceed its single neighbour.
            const bool up = i == 0       ? error[0] > 0 && right < error[0]
                            : i + 1 == g ? error[i] > 0 && error[i] > left
                                         : error[i] >= left && error[i] > right && error[i] > 0;
            const bool down = i == 0       ? error[0] < 0 && right > error[0]
                              : i + 1 == g ? error[i] < 0 && error[i] < left
                                           : error[i] <= left && error[i] < right && error[i] < 0;
            if (up || down) {
                found.push_back(i);
            }
        }
        // This also keeps the modulus below from being 0.
        if (found.size() < 3) {
            continue;
        }
        // R + 1 is at most found.size(), so there are always enough extrema; the largest R leaves
        // nothing to remove.
        const int r = 1 + static_cast<int>(random() % (found.size() - 1));
        Workspace ws;
        ws.Prepare(g, r);
        ws.gridError = error;
        RecordingReporter reporter;
        LocateExtremals(ws, r, g, reporter);
        EXPECT_EQ(ws.extremal, PruneOneByOne(error, found, r)) << "trial " << trial;
    }
}

TEST(ErrorIsLevelTest, Table) {
    struct Row {
        std::vector<double> error;
        bool level;
    };
    // The spread is judged relative to the largest magnitude: a gap of 0.0001 is 0.0002 of 0.5,
    // not level, but about 0.00005 of 2.0001, level.
    const Row rows[] = {
        {{0.5, -0.5, 0.5}, true},     {{0.5, -0.49996, 0.5}, true}, {{0.5, -0.4999, 0.5}, false},
        {{-2.0, 2.0001, -2.0}, true}, {{0.0, 0.0, 0.0}, false},  // 0 / 0 is not a number
    };
    for (const Row& row : rows) {
        Workspace ws;
        ws.Prepare(3, 2);
        ws.gridError = row.error;
        // Set by hand, so the check runs without the search; R = 2 needs three entries.
        ws.extremal = {0, 1, 2};
        EXPECT_EQ(ErrorIsLevel(ws, 2), row.level) << ::testing::PrintToString(row.error);
    }
}

}  // namespace
}  // namespace zarni::design
