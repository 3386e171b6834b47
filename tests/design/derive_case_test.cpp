#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "design/derive_case.h"
#include "design/design_failure.h"

namespace zarni::design {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const std::vector<double> kDefaultEdges = {0, 5000 / 44100.0, 9000 / 44100.0, 0.5};

struct CaseRow {
    const char* name;
    int order, filterType, bandCount, gridDensity;
    std::vector<double> edges;
    // Expected outcome: a failure text, or the derived case.
    const char* failure;
    bool symmetric, oddLength;
    int r;
    std::int64_t gridSize;
};

TEST(DeriveCaseTest, Table) {
    const CaseRow rows[] = {
        // 138 + 360 points at 1216 points per unit of frequency.
        {"defaults at 44100 Hz", 75, 1, 2, 16, kDefaultEdges, nullptr, true, true, 38, 498},
        {"even symmetric", 4, 1, 1, 16, {0, 0.5}, nullptr, true, false, 2, 32},
        // Raised to one step above 0, the band loses the point that the sizing takes away.
        {"differentiator of four taps", 4, 2, 1, 16, {0, 0.5}, nullptr, false, false, 2, 31},
        {"one tap symmetric", 1, 1, 1, 16, {0, 0.5}, nullptr, true, true, 1, 16},
        {"one tap antisymmetric", 1, 3, 1, 16, {0, 0.5}, "Invalid Entry!", false, false, 0, 0},
        {"type 0 is antisymmetric", 31, 0, 1, 16, {0, 0.5}, nullptr, false, true, 15, 239},
        {"Hilbert band raised", 31, 3, 1, 16, {0, 0.5}, nullptr, false, true, 15, 239},
        // The builder will find 216 points and fail: the one documented mismatch.
        {"Hilbert band not raised", 31, 3, 1, 16, {0.05, 0.5}, nullptr, false, true, 15, 215},
        // The product form would give 110 + 612; the builder counts 111 + 612.
        {"low-pass at 48000 Hz",
         101,
         1,
         2,
         16,
         {0, 3250 / 48000.0, 6000 / 48000.0, 0.5},
         nullptr,
         true,
         true,
         51,
         723},
        {"zero-width band", 75, 1, 2, 16, {0, 0.1, 0.3, 0.3}, "R Error!", false, false, 0, 0},
        {"zero width comes before a zero order",
         0,
         1,
         1,
         16,
         {0.2, 0.2},
         "R Error!",
         false,
         false,
         0,
         0},
        {"order 0", 0, 1, 2, 16, kDefaultEdges, "Invalid Entry!", false, false, 0, 0},
        {"negative order", -7, 1, 2, 16, kDefaultEdges, "Invalid Entry!", false, false, 0, 0},
        {"lowest order", INT_MIN, 1, 2, 16, kDefaultEdges, "Invalid Entry!", false, false, 0, 0},
        {"no band", 75, 1, 0, 16, kDefaultEdges, "Invalid Entry!", false, false, 0, 0},
        {"negative band count", 75, 1, -2, 16, kDefaultEdges, "Invalid Entry!", false, false, 0, 0},
        {"more bands than the record holds", 75, 1, 6, 16, kDefaultEdges, "Invalid Entry!", false,
         false, 0, 0},
        {"density 0", 75, 1, 2, 0, kDefaultEdges, "Invalid Entry!", false, false, 0, 0},
        {"negative density", 75, 1, 2, -16, kDefaultEdges, "Invalid Entry!", false, false, 0, 0},
        {"falling band", 75, 1, 1, 16, {0.3, 0.1}, "Invalid Entry!", false, false, 0, 0},
        {"edge not a number",
         75,
         1,
         2,
         16,
         {0, kNaN, 0.2, 0.5},
         "Invalid Entry!",
         false,
         false,
         0,
         0},
        {"band narrower than half a step",
         75,
         1,
         1,
         16,
         {0.1, 0.1 + 1e-6},
         "Invalid Entry!",
         false,
         false,
         0,
         0},
        // Far beyond any workspace; counted without overflow and left to the workspace bound.
        {"density 2000000000", 75, 1, 2, 2000000000, kDefaultEdges, nullptr, true, true, 38,
         INT64_C(62213151928)},
        {"infinite band", 75, 1, 1, 16, {0, kInf}, nullptr, true, true, 38, INT64_C(1) << 40},
        {"largest order and density", INT_MAX, 1, 2, INT_MAX, kDefaultEdges, nullptr, true, true,
         1 << 30, INT64_C(2) << 40},
    };
    for (const CaseRow& row : rows) {
        DesignSettings s;
        s.order = row.order;
        s.filterType = row.filterType;
        s.bandCount = row.bandCount;
        s.gridDensity = row.gridDensity;
        std::copy(row.edges.begin(), row.edges.end(), s.edges);
        try {
            const DesignCase d = DeriveCase(s);
            ASSERT_EQ(row.failure, nullptr) << row.name;
            EXPECT_EQ(d.symmetric, row.symmetric) << row.name;
            EXPECT_EQ(d.oddLength, row.oddLength) << row.name;
            EXPECT_EQ(d.r, row.r) << row.name;
            EXPECT_EQ(d.gridSize, row.gridSize) << row.name;
        } catch (const DesignFailure& failure) {
            ASSERT_NE(row.failure, nullptr) << row.name << ": " << failure.text();
            EXPECT_EQ(std::string(failure.text()), row.failure) << row.name;
        }
    }
}

}  // namespace
}  // namespace zarni::design
