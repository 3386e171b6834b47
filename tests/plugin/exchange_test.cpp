/*
 * Checks which bytes a coefficient exchange writes into a host's buffer for each pin format, and
 * how much is staged beforehand. A table of cases drives the exchange directly: a store is filled,
 * staging is optionally set up from it, and a sentinel-filled buffer shows what was copied, zeroed
 * or left alone. Further tests cover the element size a format implies and the staging set-up by
 * itself. The last one goes through whole plug-in instances built against a recording host, whose
 * play buffer length is static and so must be put back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "plugin/coefficient_exchange.h"
#include "plugin/element_size.h"
#include "plugin/pin_format.h"
#include "plugin/plug_in.h"
#include "plugin/staging_buffers.h"
#include "recording_host.h"

namespace zarni::plugin {
namespace {

// Neither zero nor part of a copied value the cases expect, so an untouched byte differs from a
// zeroed one.
constexpr std::uint8_t kSentinel = 0xAB;
constexpr std::size_t kGuardBytes = 64;
// Marks a case that skips the staging set-up altogether, which differs from a set-up with length
// 0.
constexpr std::int32_t kNoStaging = -1;

struct ExchangeCase {
    const char* name;
    std::int32_t flags;
    std::int32_t muteState;
    std::size_t storeSize;  // the store holds 1, 2, 3, ...
    std::int32_t length;
    std::int32_t capacity;
    bool nullData;
    std::int32_t stagingLength;  // play-buffer set-up with this length, or kNoStaging
    // Expected: the first `copied` doubles are the store's, then zero bytes up to `zeroBytes`,
    // the rest untouched; the descriptor's length afterwards.
    std::size_t copied;
    // An end offset from the start of the buffer, not a number of zeroed bytes. In
    // play_store_shorter 75 doubles take bytes 0 to 599 and zeros run from 600 to 2047. Where it
    // lies below 8 * copied, as in varlen_capacity_short (80 against 400), no zeros are expected.
    std::size_t zeroBytes;
    // Only variable-length doubles change it, to the number of doubles copied: 75 stored with
    // capacity 50 gives 50, and with capacity 100 gives 75. Muted or null-data cases keep the
    // length they came with.
    std::int32_t lengthAfter;
};

constexpr std::int32_t kVarLenDouble = kFamilyVarLen | kSampleDouble;

// The capacity bounds the writes whatever the length says. In varlen_zero_fill_wider the length
// 200 is cut to capacity 100, so 5 doubles are copied, zeros run to byte 800 and the length
// becomes 5. Mute state 4 zeroes the buffer without copying, while 3 leaves the exchange as usual.
// Formats with no valid family and type leave the buffer untouched.
const ExchangeCase kCases[] = {
    // name                       flags   mute store len  cap  null stg copied zero lenAfter
    {"play_store_longer", 0x2, 0, 75, 64, 64, false, kNoStaging, 64, 512, 64},
    {"play_store_shorter", 0x2, 0, 75, 256, 256, false, kNoStaging, 75, 2048, 256},
    {"play_empty_store", 0x2, 0, 0, 16, 16, false, kNoStaging, 0, 128, 16},
    {"play_zero_length", 0x2, 0, 75, 0, 0, false, kNoStaging, 0, 0, 0},
    {"play_negative_length", 0x2, 0, 75, -5, 0, false, kNoStaging, 0, 0, -5},
    {"play_bit_with_type", 0x42, 0, 75, 32, 32, false, kNoStaging, 0, 256, 32},
    {"play_bit_unknown_type", 0x12, 0, 75, 8, 8, false, kNoStaging, 0, 64, 8},
    {"play_null_data", 0x2, 0, 75, 64, 64, true, kNoStaging, 0, 0, 64},
    {"varlen_capacity_short", kVarLenDouble, 0, 75, 10, 50, false, kNoStaging, 50, 80, 50},
    {"varlen_capacity_long", kVarLenDouble, 0, 75, 10, 100, false, kNoStaging, 75, 80, 75},
    {"varlen_zero_fill_wider", kVarLenDouble, 0, 5, 200, 100, false, kNoStaging, 5, 800, 5},
    {"varlen_empty_store", kVarLenDouble, 0, 0, 10, 10, false, kNoStaging, 0, 80, 0},
    {"varlen_negative_capacity", kVarLenDouble, 0, 75, 4, -3, false, kNoStaging, 0, 0, 0},
    {"varlen_null_data", kVarLenDouble, 0, 75, 10, 50, true, kNoStaging, 0, 0, 10},
    {"varlen_float32", 0x2020, 0, 75, 10, 10, false, kNoStaging, 0, 40, 10},
    {"varlen_int16", 0x2008, 0, 75, 10, 10, false, kNoStaging, 0, 20, 10},
    {"varlen_int32", 0x2004, 0, 75, 10, 10, false, kNoStaging, 0, 40, 10},
    {"varlen_two_types", 0x2060, 0, 75, 10, 10, false, kNoStaging, 0, 0, 10},
    {"varlen_no_type", 0x2000, 0, 75, 10, 10, false, kNoStaging, 0, 0, 10},
    {"muted_play", 0x2, 4, 75, 64, 64, false, kNoStaging, 0, 512, 64},
    {"muted_varlen_keeps_length", kVarLenDouble, 4, 75, 10, 100, false, kNoStaging, 0, 80, 10},
    {"muted_fixed_float32", 0x21, 4, 75, 8, 8, false, kNoStaging, 0, 32, 8},
    {"muted_single_int16", 0x108, 4, 75, 8, 8, false, kNoStaging, 0, 16, 8},
    {"muted_unknown_format", 0x2100, 4, 75, 8, 8, false, kNoStaging, 0, 0, 8},
    {"muted_null_data", 0x2, 4, 75, 8, 8, true, kNoStaging, 0, 0, 8},
    {"mute_value_other_than_4", 0x2, 3, 75, 8, 8, false, kNoStaging, 8, 64, 8},
    {"fixed_double_staged", 0x41, 0, 75, 32, 32, false, 64, 0, 256, 32},
    {"fixed_double_staging_short", 0x41, 0, 75, 32, 32, false, 16, 0, 256, 32},
    {"fixed_double_unstaged", 0x41, 0, 75, 32, 32, false, kNoStaging, 0, 256, 32},
    {"fixed_int16_never_staged", 0x9, 0, 75, 32, 32, false, 64, 0, 64, 32},
    {"fixed_float32", 0x21, 0, 75, 32, 32, false, 64, 0, 128, 32},
    {"fixed_int32", 0x5, 0, 75, 32, 32, false, 64, 0, 128, 32},
    {"fixed_null_data", 0x41, 0, 75, 32, 32, true, 64, 0, 0, 32},
    {"single_double", 0x140, 0, 75, 4, 4, false, 64, 0, 32, 4},
    {"single_copies_one_element", 0x140, 0, 75, 0, 1, false, 64, 0, 8, 0},
    // A length above the capacity: nothing beyond capacity elements is written.
    {"play_length_over_capacity", 0x2, 0, 75, 8, 4, false, kNoStaging, 4, 32, 8},
    {"play_length_max", 0x2, 0, 75, INT32_MAX, 4, false, kNoStaging, 4, 32, INT32_MAX},
    {"play_negative_capacity", 0x2, 0, 75, 8, -1, false, kNoStaging, 0, 0, 8},
    {"fixed_double_length_over_capacity", 0x41, 0, 75, 8, 4, false, 64, 0, 32, 8},
    {"fixed_float32_length_over_capacity", 0x21, 0, 75, 8, 4, false, 64, 0, 16, 8},
    {"varlen_double_length_over_capacity", kVarLenDouble, 0, 75, 8, 4, false, kNoStaging, 4, 32, 4},
    {"varlen_int16_length_over_capacity", 0x2008, 0, 75, 8, 4, false, kNoStaging, 0, 8, 8},
    {"single_double_no_capacity", 0x140, 0, 75, 8, 0, false, 64, 0, 0, 8},
    {"muted_length_over_capacity", 0x41, 4, 75, 8, 4, false, 64, 0, 32, 8},
    {"muted_length_max", kVarLenDouble, 4, 75, INT32_MAX, 2, false, kNoStaging, 0, 16, INT32_MAX},
    {"fixed_and_play_bits", 0x3, 0, 75, 8, 8, false, 64, 0, 0, 8},
    {"single_and_varlen_bits", 0x2140, 0, 75, 8, 8, false, 64, 0, 0, 8},
    {"fixed_no_type", 0x1, 0, 75, 8, 8, false, 64, 0, 0, 8},
    {"fixed_two_types", 0x45, 0, 75, 8, 8, false, 64, 0, 0, 8},
    {"no_family", 0x40, 0, 75, 8, 8, false, 64, 0, 0, 8},
};

class ExchangeTest : public testing::TestWithParam<ExchangeCase> {};

// Splits the buffer into copied doubles, zeros and sentinels, and checks each stretch byte for
// byte or value by value. Null-data cases still allocate the buffer, though the descriptor does
// not point to it.
TEST_P(ExchangeTest, FillsBufferAsFormatSays) {
    const ExchangeCase& c = GetParam();
    CoefficientStore store;
    for (std::size_t i = 0; i < c.storeSize; ++i) {
        // Values start at 1, so a copied coefficient can't be mistaken for zero fill.
        store.push_back(1.0 + static_cast<double>(i));
    }
    StagingBuffers staging;
    if (c.stagingLength != kNoStaging) {
        SetUpStaging(kLengthModePlayBuffer, c.stagingLength, staging, store);
    }
    // The buffer holds exactly capacity elements, then guard bytes that must stay untouched.
    const std::size_t element = ElementSize(c.flags) > 0 ? ElementSize(c.flags) : sizeof(double);
    // A negative capacity is raised to 0 before the cast, which would otherwise turn -3 into a
    // huge size. Formats without an element size count 8 bytes per element here, which gives them
    // room that must stay untouched.
    const std::size_t room = static_cast<std::size_t>(std::max(c.capacity, 0)) * element;
    // Checks the table row itself: an expectation reaching past the room would treat guard bytes
    // as output. For play_length_over_capacity both sides are 32.
    ASSERT_LE(std::max(c.zeroBytes, 8 * c.copied), room);
    const std::size_t bufferBytes = room + kGuardBytes;
    std::vector<std::uint8_t> buffer(bufferBytes, kSentinel);
    PinDescriptor d{c.nullData ? nullptr : buffer.data(), c.flags, 0, c.length, c.capacity};

    // The result is 1 even when nothing can be written, as with null data or an unknown format.
    EXPECT_EQ(ExchangeCoefficients(d, c.muteState, store, staging), 1);

    EXPECT_EQ(d.length, c.lengthAfter);
    // The length is the only one of these three fields the exchange may change.
    EXPECT_EQ(d.flags, c.flags);
    EXPECT_EQ(d.capacity, c.capacity);
    for (std::size_t i = 0; i < c.copied; ++i) {
        // Copying the bytes out reads a double from a byte buffer without breaking aliasing rules.
        double value = 0;
        std::memcpy(&value, buffer.data() + 8 * i, sizeof(value));
        ASSERT_EQ(value, store[i]) << "value " << i;
    }
    // Runs on through the guard bytes, so a write past the capacity fails here.
    for (std::size_t i = 8 * c.copied; i < bufferBytes; ++i) {
        ASSERT_EQ(buffer[i], i < c.zeroBytes ? 0 : kSentinel) << "byte " << i;
    }
}

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Formats, ExchangeTest, testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ElementSizeTest, FamiliesAndTypes) {
    struct Row {
        std::int32_t flags;
        std::int32_t size;
    };
    // Size 0 means the format is not valid. With 0x2 as the only family bit the size is 8 whatever
    // the type bits say, as for 0xFE. Other families need exactly one known type: 0x5 gives 4, but
    // 0x2024 has two and gives 0. Two families together, as in 0x3, also give 0, while the extra
    // bit in 0x1041 changes nothing.
    const Row rows[] = {
        {0x2, 8},    {0x6, 8},    {0x82, 8},   {0xFE, 8},   {0x1, 0},    {0x4, 0},    {0x5, 4},
        {0x9, 2},    {0x21, 4},   {0x41, 8},   {0x104, 4},  {0x108, 2},  {0x120, 4},  {0x140, 8},
        {0x2004, 4}, {0x2008, 2}, {0x2020, 4}, {0x2040, 8}, {0x2010, 0}, {0x2080, 0}, {0x2024, 0},
        {0x3, 0},    {0x2001, 0}, {0x2102, 0}, {0x1041, 8}, {0x4002, 8}, {0x4000, 0}, {-1, 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ElementSize(row.flags), row.size) << std::hex << row.flags;
    }
}

TEST(StagingSetUpTest, PlayBufferModeStagesZerosAndReservesTheStore) {
    struct Row {
        std::int32_t lengthMode;
        std::int32_t playBufferLength;
        bool staged;
        std::size_t stagedCount;
    };
    // Lengths are clamped at both ends: -7 stages 0 values and INT32_MAX stages kMaxStagedValues.
    // A staged count of 0 still expects a non-null buffer.
    const Row rows[] = {
        {kLengthModePlayBuffer, 512, true, 512},
        {kLengthModePlayBuffer, 0, true, 0},
        {kLengthModePlayBuffer, -7, true, 0},
        {kLengthModePlayBuffer, INT32_MAX, true, static_cast<std::size_t>(kMaxStagedValues)},
        {kLengthModeVarLen, 512, false, 0},
        {0x2002, 64, true, 64},
        {0, 64, false, 0},
    };
    for (const Row& row : rows) {
        CoefficientStore store{0.25, -0.5, 0.125};
        StagingBuffers staging;
        // A buffer left from an earlier set-up: staging must release it, and a mode that doesn't
        // stage must leave it in place.
        staging.float32.values = std::make_unique<float[]>(3);
        staging.float32.count = 3;
        SetUpStaging(row.lengthMode, row.playBufferLength, staging, store);
        SCOPED_TRACE(row.lengthMode);
        EXPECT_EQ(store, (CoefficientStore{0.25, -0.5, 0.125}));
        EXPECT_EQ(staging.float64.values != nullptr, row.staged);
        EXPECT_EQ(staging.float32.values == nullptr, row.staged);
        EXPECT_EQ(staging.int32.values, nullptr);
        EXPECT_EQ(staging.int16.values, nullptr);
        if (row.staged) {
            // Reserving may grow the capacity but must not alter the three stored values, which
            // are compared above.
            EXPECT_GE(store.capacity(), row.stagedCount);
            ASSERT_EQ(staging.float64.count, row.stagedCount);
            const double* staged = staging.float64.values.get();
            EXPECT_TRUE(
                std::all_of(staged, staged + row.stagedCount, [](double v) { return v == 0.0; }));
        }
    }
}

// A host reporting the largest play buffer there is: every instance stages no more than the cap,
// and Process still writes only the capacity of the buffer it is given.
TEST(StagingSetUpTest, HugePlayBufferStaysAtTheCapOnEveryInstance) {
    using testing_support::RecordingHost;
    constexpr int kInstances = 8;
    constexpr std::int32_t kCapacity = 64;
    const std::int32_t previous = RecordingHost::playBufferLength;
    RecordingHost::playBufferLength = INT32_MAX;
    struct Deleter {
        // Instances end through Destroy, also when a failed ASSERT leaves the test early.
        void operator()(PlugIn* p) const { p->Destroy(1); }
    };
    std::vector<std::unique_ptr<PlugIn, Deleter>> instances;
    for (int i = 0; i < kInstances; ++i) {
        instances.emplace_back(new PlugIn(&RecordingHost::Serve, 0, 0, nullptr));
    }
    // Put back as soon as the instances are built, so later tests see the old length; the staging
    // checked below was sized during construction.
    RecordingHost::playBufferLength = previous;
    for (const auto& p : instances) {
        EXPECT_EQ(p->Staging().float64.count, static_cast<std::size_t>(kMaxStagedValues));
        EXPECT_GE(p->Coefficients().capacity(), static_cast<std::size_t>(kMaxStagedValues));
        // The upper bound shows that the reservation, too, is held near the cap and not only the
        // staging buffer.
        EXPECT_LT(p->Coefficients().capacity(), 2 * static_cast<std::size_t>(kMaxStagedValues));
        // One double format from each family: fixed, single, play and variable-length.
        for (const std::int32_t flags : {0x41, 0x140, 0x2, kVarLenDouble}) {
            std::vector<std::uint8_t> buffer(kCapacity * sizeof(double) + kGuardBytes, kSentinel);
            // The length claims far more than the buffer holds. Only 64 * 8 = 512 bytes may be
            // zeroed, and the 64 guard bytes after them must keep the sentinel. The descriptor is
            // built anew for each format because the exchange may change its length.
            PinDescriptor d{buffer.data(), flags, 0, INT32_MAX, kCapacity};
            PinDescriptor* outputs[] = {&d};
            EXPECT_EQ(p->Process(0, outputs, 0), 1);
            for (std::size_t i = 0; i < buffer.size(); ++i) {
                ASSERT_EQ(buffer[i], i < kCapacity * sizeof(double) ? 0 : kSentinel)
                    << std::hex << flags << " byte " << std::dec << i;
            }
        }
    }
}

}  // namespace
}  // namespace zarni::plugin
