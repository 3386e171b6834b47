#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "module_fixture.h"
#include "platform/ui_driver.h"
#include "plugin/saved_state_layout.h"
#include "state_design.h"

namespace zarni::host {
namespace {

namespace driver = platform::driver;

// The stream's layout, from its byte table.
constexpr std::size_t kMuteAt = 0;
constexpr std::size_t kOrderAt = 4;
constexpr std::size_t kTypeAt = 8;
constexpr std::size_t kBandsAt = 12;
constexpr std::size_t kDensityAt = 16;
constexpr std::size_t kEdgesAt = 20;
constexpr std::size_t kDesiredAt = 92;
constexpr std::size_t kWeightsAt = 132;
constexpr std::size_t kWriteFileAt = 172;
constexpr std::size_t kPathLengthAt = 176;
constexpr std::size_t kPathAt = 180;
// The longest path the platform's save-file dialog hands back.
constexpr std::size_t kFileDialogLongestPath = ZARNI_FILE_DIALOG_LONGEST_PATH;
constexpr std::size_t kPathArea = 1024;
constexpr std::size_t kStatusLengthAt = 1204;
constexpr std::size_t kStatusAt = 1208;
constexpr std::size_t kStatusArea = 256;
constexpr std::size_t kCountAt = 1464;
constexpr std::size_t kCoefficientsAt = 1468;
constexpr std::size_t kFixedBytes = 1469;
constexpr std::int32_t kMaxCoefficients = 1 << 22;
constexpr std::int32_t kDefaultOrder = 75;
constexpr std::int32_t kPanelWidth = 348;

constexpr std::int32_t kPathBox = 6005;
constexpr std::int32_t kLengthField = 6006;
constexpr std::int32_t kMuteBox = 6008;
constexpr std::int32_t kUpdateButton = 6013;
constexpr std::int32_t kStatusText = 6030;
constexpr std::int32_t kSetPathButton = 6033;
constexpr std::int32_t kWriteFileBox = 6037;
constexpr std::int32_t kFftButton = 6038;
constexpr std::int32_t kPlotWindow = 123456;
constexpr std::int32_t kLengthModeList = 6000;
constexpr std::int32_t kIntegerFields[] = {6007, 6009, 6010, 6011};
constexpr std::int32_t kEdgeFields[] = {6014, 6015, 6016, 6017, 6018, 6019, 6020, 6029, 6032};
constexpr std::int32_t kDesiredFields[] = {6021, 6022, 6023, 6024, 6034};
constexpr std::int32_t kWeightFields[] = {6025, 6026, 6027, 6028, 6036};

using Bytes = std::vector<std::uint8_t>;

std::int32_t GetInt(const Bytes& s, std::size_t at) {
    std::int32_t v = 0;
    std::memcpy(&v, s.data() + at, sizeof(v));
    return v;
}
double GetDouble(const Bytes& s, std::size_t at) {
    double v = 0;
    std::memcpy(&v, s.data() + at, sizeof(v));
    return v;
}
void PutInt(Bytes& s, std::size_t at, std::int32_t v) {
    std::memcpy(s.data() + at, &v, sizeof(v));
}
void PutDouble(Bytes& s, std::size_t at, double v) {
    std::memcpy(s.data() + at, &v, sizeof(v));
}
std::vector<double> Coefficients(const Bytes& s) {
    std::vector<double> values(static_cast<std::size_t>(GetInt(s, kCountAt)));
    std::memcpy(values.data(), s.data() + kCoefficientsAt, values.size() * sizeof(double));
    return values;
}
// A stream with n coefficients 1, 2, 3, ... in place of the one it holds.
Bytes WithCoefficients(Bytes s, std::int32_t n) {
    s.resize(kCoefficientsAt);
    PutInt(s, kCountAt, n);
    for (std::int32_t i = 0; i < n; ++i) {
        s.resize(s.size() + sizeof(double));
        PutDouble(s, s.size() - sizeof(double), 1.0 + i);
    }
    s.push_back(0);
    return s;
}

// The integer a reader meets at an offset: the bytes the stream has, zeros after its end.
std::int32_t ReadInt(const Bytes& s, std::size_t at) {
    Bytes word(4, 0);
    for (std::size_t i = 0; i < 4 && at + i < s.size(); ++i) {
        word[i] = s[at + i];
    }
    return GetInt(word, 0);
}

// The panel byte a reader meets: after the coefficients when their count is one it takes, else
// right after the count; zero when the stream has ended.
std::uint8_t PanelByte(const Bytes& s) {
    if (s.size() < kCountAt + 4) {
        return 0;
    }
    const std::int32_t n = GetInt(s, kCountAt);
    const std::size_t at = kCoefficientsAt + (n >= 1 && n <= kMaxCoefficients ? 8 * n : 0);
    return at < s.size() ? s[at] : 0;
}

// Checks that a saved stream is well formed: its size agrees with n, each length with the text
// in its area, and each area ends in a zero byte.
void ExpectWellFormed(const Bytes& s) {
    ASSERT_GE(s.size(), kFixedBytes);
    const std::int32_t n = GetInt(s, kCountAt);
    ASSERT_GE(n, 0);
    ASSERT_EQ(s.size(), kFixedBytes + 8 * static_cast<std::size_t>(n));
    const auto text = [&](std::size_t at) {
        return std::strlen(reinterpret_cast<const char*>(s.data() + at));
    };
    EXPECT_EQ(s[kPathAt + kPathArea - 1], 0);
    EXPECT_EQ(s[kStatusAt + kStatusArea - 1], 0);
    EXPECT_EQ(static_cast<std::size_t>(GetInt(s, kPathLengthAt)), text(kPathAt));
    EXPECT_EQ(static_cast<std::size_t>(GetInt(s, kStatusLengthAt)), text(kStatusAt));
    for (std::size_t i = text(kPathAt); i < kPathArea; ++i) {
        ASSERT_EQ(s[kPathAt + i], 0) << "path byte " << i;
    }
    for (std::size_t i = text(kStatusAt); i < kStatusArea; ++i) {
        ASSERT_EQ(s[kStatusAt + i], 0) << "status byte " << i;
    }
    EXPECT_LE(s.back(), 1);
    EXPECT_LE(static_cast<std::uint32_t>(GetInt(s, kMuteAt)), 1u);
    EXPECT_LE(static_cast<std::uint32_t>(GetInt(s, kWriteFileAt)), 1u);
}

class StateTest : public ModuleTest {
  protected:
    std::unique_ptr<Instance> Fresh() {
        auto instance = host->Create();
        EXPECT_TRUE(instance != nullptr && *instance);
        return instance;
    }
    Bytes Save(Instance& instance) {
        host->savedState.clear();
        host->ClearLog();
        instance.Call(Slot::SaveState, {});
        return host->savedState;
    }
    void Load(Instance& instance, const Bytes& stream) {
        host->savedState = stream;
        host->readPosition = 0;
        host->ClearLog();
        instance.Call(Slot::LoadState, {});
    }
    // The byte counts of the requests with a code, in order.
    std::vector<std::int32_t> Sizes(std::int32_t code) const {
        std::vector<std::int32_t> sizes;
        for (const Request& request : host->Log()) {
            if (request.code == code) {
                sizes.push_back(request.a);
            }
        }
        return sizes;
    }
    Bytes DefaultStream() {
        const auto instance = Fresh();
        return Save(*instance);
    }
    Bytes DesignedStream() {
        const auto instance = Fresh();
        driver::Click(instance->Editor(), kUpdateButton);
        return Save(*instance);
    }
};

// The request sizes of a stream with n coefficients, in stream order.
std::vector<std::int32_t> StreamWrites(std::int32_t n) {
    std::vector<std::int32_t> sizes(5, 4);
    sizes.insert(sizes.end(), 19, 8);
    sizes.insert(sizes.end(), {4, 4, 1024, 4, 256, 4});
    sizes.insert(sizes.end(), static_cast<std::size_t>(n), 8);
    sizes.push_back(1);
    return sizes;
}
std::vector<std::int32_t> StreamReads(std::int32_t n) {
    std::vector<std::int32_t> sizes(5, 4);
    sizes.insert(sizes.end(), 19, 8);
    sizes.insert(sizes.end(), {4, 4, 1024, 4, 256, 4});
    if (n > 0) {
        sizes.push_back(8 * n);
    }
    sizes.push_back(1);
    return sizes;
}

TEST_F(StateTest, DefaultsRoundTripWithAnEmptyStore) {
    const auto instance = Fresh();
    const Bytes saved = Save(*instance);
    EXPECT_EQ(Sizes(kCodeWriteState), StreamWrites(0));
    ASSERT_EQ(saved.size(), 1469u);
    ExpectWellFormed(saved);
    EXPECT_EQ(GetInt(saved, kCountAt), 0);
    EXPECT_EQ(GetInt(saved, kOrderAt), kDefaultOrder);
    EXPECT_EQ(GetInt(saved, kTypeAt), 1);
    EXPECT_EQ(GetInt(saved, kBandsAt), 2);
    EXPECT_EQ(GetInt(saved, kDensityAt), 16);
    EXPECT_EQ(GetDouble(saved, kEdgesAt), 5000.0 / 44100);
    EXPECT_EQ(GetDouble(saved, kEdgesAt + 8), 9000.0 / 44100);
    EXPECT_EQ(GetDouble(saved, kEdgesAt + 16), 0.5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved.data() + kStatusAt)), "OK !!");
    EXPECT_EQ(saved.back(), 0);

    const auto loaded = Fresh();
    Load(*loaded, saved);
    EXPECT_EQ(Sizes(kCodeReadState), StreamReads(0));
    EXPECT_TRUE(Sizes(kCodeSetInputPin).empty());
    EXPECT_TRUE(Sizes(kCodeSetOutputPin).empty());
    EXPECT_EQ(host->readPosition, saved.size());
    const Bytes again = Save(*loaded);
    EXPECT_EQ(again, saved);
    EXPECT_EQ(GetInt(again, kCountAt), 0);
    PinRecord pin;
    std::vector<double> buffer(16, 7.0);
    pin.data = buffer.data();
    pin.flags = kFamilyVarLen | kSampleDouble;
    pin.length = 16;
    pin.capacity = 16;
    loaded->Process(pin);
    EXPECT_EQ(pin.length, 0);
    EXPECT_TRUE(driver::Enabled(loaded->Editor(), kStatusText));
}

TEST_F(StateTest, DesignedCoefficientsGoOutOneByOneAndComeBackInOneRead) {
    const auto designer = Fresh();
    driver::Click(designer->Editor(), kUpdateButton);
    const Bytes saved = Save(*designer);
    EXPECT_EQ(Sizes(kCodeWriteState), StreamWrites(kDefaultOrder));
    ASSERT_EQ(saved.size(), 2069u);
    ExpectWellFormed(saved);
    const std::vector<double> coefficients = Coefficients(saved);
    ASSERT_EQ(coefficients.size(), 75u);
    // A linear-phase design: the impulse response is symmetric.
    for (std::size_t i = 0; i < coefficients.size(); ++i) {
        EXPECT_EQ(coefficients[i], coefficients[coefficients.size() - 1 - i]);
    }

    const auto loaded = Fresh();
    Load(*loaded, saved);
    EXPECT_EQ(Sizes(kCodeReadState), StreamReads(kDefaultOrder));
    std::vector<double> buffer(100, 7.0);
    PinRecord pin;
    pin.data = buffer.data();
    pin.flags = kFamilyVarLen | kSampleDouble;
    pin.length = 100;
    pin.capacity = 100;
    loaded->Process(pin);
    ASSERT_EQ(pin.length, 75);
    EXPECT_EQ(std::vector<double>(buffer.begin(), buffer.begin() + 75), coefficients);
    const platform::NativeWindow a = designer->Editor();
    const platform::NativeWindow b = loaded->Editor();
    for (const std::int32_t id :
         {kStatusText, kPathBox, 6007, 6009, 6010, 6011, 6014, 6015, 6016, 6021, 6022}) {
        EXPECT_EQ(driver::Text(b, id), driver::Text(a, id)) << id;
    }
    EXPECT_EQ(driver::Text(b, 6025), "1.000");
    EXPECT_EQ(Save(*loaded), saved);
}

// The module's table of the stream, the host's copy of the offsets it reads and the byte table
// above agree field by field; a designed stream decodes on the host to what the module saved.
TEST_F(StateTest, ModuleAndHostShareTheLayout) {
    struct FieldRow {
        plugin::StateField module;
        std::size_t at;
        std::size_t bytes;
    };
    const FieldRow fields[] = {
        {plugin::kStateMute, kMuteAt, 4},
        {plugin::kStateOrder, kOrderAt, 4},
        {plugin::kStateFilterType, kTypeAt, 4},
        {plugin::kStateBandCount, kBandsAt, 4},
        {plugin::kStateGridDensity, kDensityAt, 4},
        {plugin::kStateEdges, kEdgesAt, 9 * 8},
        {plugin::kStateDesired, kDesiredAt, 5 * 8},
        {plugin::kStateWeights, kWeightsAt, 5 * 8},
        {plugin::kStateWriteFile, kWriteFileAt, 4},
        {plugin::kStatePathLength, kPathLengthAt, 4},
        {plugin::kStatePathArea, kPathAt, kPathArea},
        {plugin::kStateStatusLength, kStatusLengthAt, 4},
        {plugin::kStateStatusArea, kStatusAt, kStatusArea},
        {plugin::kStateCoefficientCount, kCountAt, 4},
    };
    for (const FieldRow& row : fields) {
        SCOPED_TRACE(row.at);
        EXPECT_EQ(row.module.offset, row.at);
        EXPECT_EQ(row.module.End() - row.module.offset, row.bytes);
    }
    EXPECT_EQ(plugin::kStateHeadBytes, kCoefficientsAt);
    EXPECT_EQ(plugin::kStateHeadBytes + plugin::kStatePlotShownBytes, kFixedBytes);

    const std::pair<std::size_t, std::size_t> hostOffsets[] = {
        {state_layout::kOrderAt, kOrderAt},       {state_layout::kFilterTypeAt, kTypeAt},
        {state_layout::kBandCountAt, kBandsAt},   {state_layout::kGridDensityAt, kDensityAt},
        {state_layout::kEdgesAt, kEdgesAt},       {state_layout::kDesiredAt, kDesiredAt},
        {state_layout::kWeightsAt, kWeightsAt},   {state_layout::kTapCountAt, kCountAt},
        {state_layout::kTapsAt, kCoefficientsAt},
    };
    for (const auto& [hostOffset, table] : hostOffsets) {
        EXPECT_EQ(hostOffset, table);
    }
    EXPECT_EQ(state_layout::kTapsAt + state_layout::kPlotShownBytes, kFixedBytes);

    const auto instance = Fresh();
    const platform::NativeWindow editor = instance->Editor();
    driver::TypeText(editor, 6010, "3");
    driver::PressKey(editor, '\r');
    driver::TypeText(editor, 6016, "12000");
    driver::PressKey(editor, '\r');
    driver::TypeText(editor, 6017, "15000");
    driver::PressKey(editor, '\r');
    driver::Click(editor, kUpdateButton);
    const Bytes saved = Save(*instance);
    const std::optional<StateDesign> decoded = DecodeStateDesign(saved);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->settings.order, GetInt(saved, kOrderAt));
    EXPECT_EQ(decoded->settings.bandCount, 3);
    EXPECT_EQ(decoded->settings.edges[3], 12000.0 / 44100);
    EXPECT_EQ(decoded->settings.edges[4], 15000.0 / 44100);
    EXPECT_EQ(decoded->settings.edges[5], 0.5);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(decoded->settings.desired[k], GetDouble(saved, kDesiredAt + 8 * k)) << k;
        EXPECT_EQ(decoded->settings.weights[k], GetDouble(saved, kWeightsAt + 8 * k)) << k;
    }
    EXPECT_EQ(decoded->taps, Coefficients(saved));
    EXPECT_EQ(decoded->taps.size(), 75u);
}

TEST_F(StateTest, EdgesKeepTheirFractionAtAnotherRate) {
    Bytes stream = DefaultStream();
    const double stored = 5000.0 / 48000;
    PutDouble(stream, kEdgesAt, stored);
    host->sampleRate = 44100;
    const auto instance = Fresh();
    Load(*instance, stream);
    EXPECT_EQ(driver::Text(instance->Editor(), 6014), "4594");
    EXPECT_EQ(driver::Text(instance->Editor(), 6012), "0.0");
    EXPECT_EQ(GetDouble(Save(*instance), kEdgesAt), stored);

    host->sampleRate = 48000;
    const auto other = Fresh();
    Load(*other, stream);
    EXPECT_EQ(driver::Text(other->Editor(), 6014), "5000");
    EXPECT_EQ(driver::Text(other->Editor(), 6016), "24000");
}

TEST_F(StateTest, PathAreaHoldsAtMost1023BytesAndAZero) {
    // A path reaches the instance through "Set Path" or a loaded state; a system file dialog
    // takes no path longer than its own limit, so the longest come from a state there.
    for (const std::size_t length : {std::size_t{1023}, std::size_t{1500}}) {
        SCOPED_TRACE(length);
        std::string path(length, 'p');
        path.front() = '/';
        const auto instance = Fresh();
        if (length <= kFileDialogLongestPath) {
            driver::AnswerNextSaveFileDialog(path);
            driver::Click(instance->Editor(), kSetPathButton);
        } else if (length < kPathArea) {
            Bytes stream = Save(*instance);
            std::memcpy(stream.data() + kPathAt, path.data(), path.size());
            PutInt(stream, kPathLengthAt, static_cast<std::int32_t>(path.size()));
            Load(*instance, stream);
        } else {
            continue;
        }
        ASSERT_EQ(driver::Text(instance->Editor(), kPathBox), path);
        const Bytes saved = Save(*instance);
        ExpectWellFormed(saved);
        EXPECT_EQ(GetInt(saved, kPathLengthAt), 1023);
        EXPECT_EQ(saved[kPathAt + 1023], 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved.data() + kPathAt)),
                  path.substr(0, 1023));

        const auto loaded = Fresh();
        Load(*loaded, saved);
        EXPECT_EQ(driver::Text(loaded->Editor(), kPathBox), path.substr(0, 1023));
        EXPECT_EQ(Save(*loaded), saved);
    }
}

// Which band fields a load leaves enabled, and which weights it derives, per type and band count.
TEST_F(StateTest, LoadSetsEnabledStatesAndWeightsByTypeAndBands) {
    struct Row {
        std::int32_t type;
        std::int32_t bands;
        std::string edges;    // enabled edge fields 1..9, one character each
        std::string desired;  // enabled Fx1..Fx5
        std::string weights;  // enabled w1..w5
        bool raised;          // desired fields accept values above 1
        std::array<double, 5> weightsAfter;
    };
    // Loaded desired 0, 1, 4, 0.5, -2 and weights 0.7, 3, 5, 6, 8.
    const std::array<double, 5> kept = {0.7, 3, 5, 6, 8};
    const char* const keptTexts[] = {"0.700", "3.000", "5.000", "6.000", "8.000"};
    const Row rows[] = {
        {1, 1, "100000000", "11000", "11000", false, kept},
        {2, 1, "100000000", "11000", "01000", false, kept},
        {1, 2, "110000000", "11000", "11000", false, kept},
        {2, 2, "110000000", "11000", "00000", true, {0.7, 1, 5, 6, 8}},
        {3, 2, "110000000", "11000", "00000", true, {0.7, 1, 5, 6, 8}},
        {0, 2, "110000000", "11000", "11000", false, kept},
        {1, 3, "111100000", "11100", "11100", false, kept},
        {3, 3, "111100000", "11100", "00000", true, {0.7, 1, 0.25, 6, 8}},
        {1, 4, "111111000", "11110", "11110", false, kept},
        {2, 5, "111111110", "11111", "00000", true, {0.7, 1, 0.25, 2, 8}},
        {7, 5, "111111110", "11111", "00000", true, {0.7, 1, 0.25, 2, 8}},
        {1, 0, "110000000", "11000", "11000", false, kept},
        {2, 9, "110000000", "11000", "11000", false, kept},
    };
    const Bytes defaults = DefaultStream();
    for (const Row& row : rows) {
        SCOPED_TRACE("type " + std::to_string(row.type) + " bands " + std::to_string(row.bands));
        Bytes stream = defaults;
        PutInt(stream, kTypeAt, row.type);
        PutInt(stream, kBandsAt, row.bands);
        const double desired[] = {0, 1, 4, 0.5, -2};
        for (int k = 0; k < 5; ++k) {
            PutDouble(stream, kDesiredAt + 8 * k, desired[k]);
            PutDouble(stream, kWeightsAt + 8 * k, kept[k]);
        }
        const auto instance = Fresh();
        Load(*instance, stream);
        const platform::NativeWindow dialog = instance->Editor();
        for (int i = 0; i < 9; ++i) {
            EXPECT_EQ(driver::Enabled(dialog, kEdgeFields[i]), row.edges[i] == '1') << i + 1;
        }
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(driver::Enabled(dialog, kDesiredFields[k]), row.desired[k] == '1') << k;
            EXPECT_EQ(driver::Enabled(dialog, kWeightFields[k]), row.weights[k] == '1') << k;
            // The weight fields show the loaded weights, whatever the settings became.
            EXPECT_EQ(driver::Text(dialog, kWeightFields[k]), keptTexts[k]);
        }
        EXPECT_EQ(driver::Text(dialog, 6023), "4");
        EXPECT_EQ(driver::Text(dialog, 6024), "0");  // 0.5 to even
        EXPECT_EQ(driver::Text(dialog, 6034), "-2");
        EXPECT_EQ(driver::Text(dialog, 6010), std::to_string(row.bands));
        const Bytes saved = Save(*instance);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(GetDouble(saved, kWeightsAt + 8 * k), row.weightsAfter[k]) << k;
            EXPECT_EQ(GetDouble(saved, kDesiredAt + 8 * k), desired[k]) << k;
        }
        // Band 2's desired field takes 5 as typed only when the load raised its limit.
        driver::TypeText(dialog, 6022, "5");
        driver::PressKey(dialog, '\r');
        EXPECT_EQ(driver::Text(dialog, 6022), row.raised ? "5" : "1");
    }
}

TEST_F(StateTest, OpenPanelWidensOnceAndClosedLeavesTheWidth) {
    const Bytes designed = DesignedStream();
    Bytes open = designed;
    open.back() = 1;

    const auto closed = Fresh();
    const std::int32_t width = driver::WindowRect(closed->Editor()).Width();
    const platform::Rect before = driver::WindowRect(closed->Editor());
    Load(*closed, designed);
    EXPECT_EQ(driver::WindowRect(closed->Editor()).Width(), width);
    EXPECT_EQ(Save(*closed).back(), 0);

    const auto shown = Fresh();
    Load(*shown, open);
    const platform::Rect wide = driver::WindowRect(shown->Editor());
    EXPECT_EQ(wide.Width(), width + kPanelWidth);
    EXPECT_EQ(wide.left, before.left);
    EXPECT_EQ(wide.top, before.top);
    EXPECT_EQ(wide.Height(), before.Height());
    Load(*shown, open);
    EXPECT_EQ(driver::WindowRect(shown->Editor()).Width(), width + kPanelWidth);
    EXPECT_EQ(Save(*shown), open);
    driver::Click(shown->Editor(), kFftButton);
    EXPECT_EQ(driver::WindowRect(shown->Editor()).Width(), width);

    // The closed panel was drawn from the loaded coefficients: opening it shows the design the
    // designer shows.
    const auto designer = Fresh();
    driver::Click(designer->Editor(), kUpdateButton);
    driver::Click(designer->Editor(), kFftButton);
    driver::Click(closed->Editor(), kFftButton);
    EXPECT_EQ(driver::WindowRect(closed->Editor()).Width(), width + kPanelWidth);
    const driver::Pixels expected = driver::CaptureChild(designer->Editor(), kPlotWindow);
    const driver::Pixels seen = driver::CaptureChild(closed->Editor(), kPlotWindow);
    ASSERT_GT(expected.width, 0);
    EXPECT_EQ(seen.width, expected.width);
    EXPECT_EQ(seen.height, expected.height);
    EXPECT_TRUE(seen.argb == expected.argb);
    const auto empty = Fresh();
    driver::Click(empty->Editor(), kFftButton);
    EXPECT_FALSE(driver::CaptureChild(empty->Editor(), kPlotWindow).argb == expected.argb);
}

TEST_F(StateTest, SwitchesAndLengthModeFollowTheStreamAndPinZero) {
    Bytes stream = DefaultStream();
    PutInt(stream, kMuteAt, 1);
    PutInt(stream, kWriteFileAt, 1);
    host->pinZero.flags = kFamilyVarLen | kSampleDouble;
    host->pinZero.length = 333;
    const auto instance = Fresh();
    Load(*instance, stream);
    const platform::NativeWindow dialog = instance->Editor();
    EXPECT_TRUE(driver::Checked(dialog, kMuteBox));
    EXPECT_TRUE(driver::Checked(dialog, kWriteFileBox));
    EXPECT_EQ(driver::ListSelection(dialog, kLengthModeList), 1);
    EXPECT_TRUE(driver::Enabled(dialog, kLengthField));
    EXPECT_EQ(driver::Text(dialog, kLengthField), "333");
    EXPECT_EQ(Save(*instance), stream);
    // Muted: the host gets zeros, whatever the store holds.
    Load(*instance, WithCoefficients(stream, 4));
    std::vector<double> buffer(8, 7.0);
    PinRecord pin;
    pin.data = buffer.data();
    pin.flags = kFamilyPlayBuffer;
    pin.length = 8;
    pin.capacity = 8;
    instance->Process(pin);
    EXPECT_EQ(buffer, std::vector<double>(8, 0.0));

    host->pinZero.flags = kFamilyPlayBuffer;
    PutInt(stream, kMuteAt, 0);
    Load(*instance, stream);
    EXPECT_FALSE(driver::Checked(dialog, kMuteBox));
    EXPECT_EQ(driver::ListSelection(dialog, kLengthModeList), 0);
    EXPECT_FALSE(driver::Enabled(dialog, kLengthField));
    instance->Process(pin);
    EXPECT_EQ(buffer, (std::vector<double>{1, 2, 3, 4, 0, 0, 0, 0}));
}

// Hostile streams: the instance stays sound, every text stays inside its area, the store is
// replaced only by a count it can hold, and what it saves then loads back to the same bytes.
TEST_F(StateTest, MalformedStreamsAreTakenSafely) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const Bytes base = WithCoefficients(DefaultStream(), 3);
    struct Row {
        const char* name;
        std::function<void(Bytes&)> edit;
        bool storeKept;        // the 75 designed coefficients stay
        int pathChars = -1;    // the path box's text length, when the row fixes it
        int statusChars = -1;  // the status text's length, when the row fixes it
    };
    const auto fillPath = [](Bytes& s) { std::memset(s.data() + kPathAt, 'x', kPathArea); };
    const auto fillStatus = [](Bytes& s) { std::memset(s.data() + kStatusAt, 'y', kStatusArea); };
    const Row rows[] = {
        {"empty", [](Bytes& s) { s.clear(); }, true},
        {"one_byte", [](Bytes& s) { s.resize(1); }, true},
        {"ends_in_edges", [](Bytes& s) { s.resize(50); }, true},
        {"ends_in_path", [](Bytes& s) { s.resize(700); }, true},
        {"ends_before_count", [](Bytes& s) { s.resize(kCountAt); }, true},
        {"ends_in_count", [](Bytes& s) { s.resize(kCountAt + 1); }, false},
        {"ends_in_coefficients", [](Bytes& s) { s.resize(kCoefficientsAt + 12); }, false},
        {"path_length_huge",
         [&](Bytes& s) {
             fillPath(s);
             PutInt(s, kPathLengthAt, kMax);
         },
         false, 1023},
        {"path_length_1024",
         [&](Bytes& s) {
             fillPath(s);
             PutInt(s, kPathLengthAt, 1024);
         },
         false, 1023},
        {"path_length_negative",
         [&](Bytes& s) {
             fillPath(s);
             PutInt(s, kPathLengthAt, -1);
         },
         false, 0},
        {"path_length_min",
         [&](Bytes& s) {
             fillPath(s);
             PutInt(s, kPathLengthAt, kMin);
         },
         false, 0},
        {"path_length_short",
         [&](Bytes& s) {
             fillPath(s);
             PutInt(s, kPathLengthAt, 5);
         },
         false, 5},
        {"status_length_huge",
         [&](Bytes& s) {
             fillStatus(s);
             PutInt(s, kStatusLengthAt, kMax);
         },
         false, -1, 255},
        {"status_length_negative",
         [&](Bytes& s) {
             fillStatus(s);
             PutInt(s, kStatusLengthAt, kMin);
         },
         false, -1, 0},
        {"count_zero", [](Bytes& s) { PutInt(s, kCountAt, 0); }, true},
        {"count_negative", [](Bytes& s) { PutInt(s, kCountAt, -1); }, true},
        {"count_min", [](Bytes& s) { PutInt(s, kCountAt, kMin); }, true},
        {"count_above_limit", [](Bytes& s) { PutInt(s, kCountAt, kMaxCoefficients + 1); }, true},
        {"count_max", [](Bytes& s) { PutInt(s, kCountAt, kMax); }, true},
        {"count_beyond_stream", [](Bytes& s) { PutInt(s, kCountAt, 1000); }, false},
        {"nan_and_inf_values",
         [](Bytes& s) {
             PutDouble(s, kEdgesAt, kNaN);
             PutDouble(s, kEdgesAt + 8, -kInf);
             PutDouble(s, kEdgesAt + 16, std::numeric_limits<double>::max());
             PutDouble(s, kDesiredAt + 8, kInf);
             PutDouble(s, kDesiredAt, -kNaN);
             PutDouble(s, kWeightsAt, kNaN);
             PutDouble(s, kWeightsAt + 8, -std::numeric_limits<double>::max());
             PutDouble(s, kWeightsAt + 16, std::numeric_limits<double>::denorm_min());
             PutDouble(s, kCoefficientsAt, kNaN);
         },
         false},
        {"nan_differentiator",
         [](Bytes& s) {
             PutInt(s, kTypeAt, 2);
             PutInt(s, kBandsAt, 5);
             PutDouble(s, kDesiredAt, kNaN);
             PutDouble(s, kDesiredAt + 8, kInf);
             PutDouble(s, kDesiredAt + 16, std::numeric_limits<double>::denorm_min());
         },
         false},
        {"band_count_0", [](Bytes& s) { PutInt(s, kBandsAt, 0); }, false},
        {"band_count_9", [](Bytes& s) { PutInt(s, kBandsAt, 9); }, false},
        {"band_count_negative", [](Bytes& s) { PutInt(s, kBandsAt, kMin); }, false},
        {"integers_extreme",
         [](Bytes& s) {
             PutInt(s, kOrderAt, kMin);
             PutInt(s, kTypeAt, kMax);
             PutInt(s, kDensityAt, -1);
         },
         false},
        {"switches_2",
         [](Bytes& s) {
             PutInt(s, kMuteAt, 2);
             PutInt(s, kWriteFileAt, 2);
         },
         false},
        {"switches_minus_1",
         [](Bytes& s) {
             PutInt(s, kMuteAt, -1);
             PutInt(s, kWriteFileAt, -1);
         },
         false},
        {"panel_byte_2", [](Bytes& s) { s.back() = 2; }, false},
        {"panel_byte_255", [](Bytes& s) { s.back() = 255; }, false},
        {"trailing_bytes", [](Bytes& s) { s.insert(s.end(), 100, 0xEE); }, false},
        {"all_ones", [](Bytes& s) { std::fill(s.begin(), s.end(), 0xFF); }, true},
    };
    const Bytes designed = DesignedStream();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes stream = base;
        row.edit(stream);
        const auto instance = Fresh();
        driver::Click(instance->Editor(), kUpdateButton);
        const std::int32_t width = driver::WindowRect(instance->Editor()).Width();
        Load(*instance, stream);
        const platform::NativeWindow dialog = instance->Editor();
        EXPECT_LE(host->readPosition, stream.size());
        const std::size_t pathChars = driver::Text(dialog, kPathBox).size();
        const std::size_t statusChars = driver::Text(dialog, kStatusText).size();
        EXPECT_LE(pathChars, 1023u);
        EXPECT_LE(statusChars, 255u);
        if (row.pathChars >= 0) {
            EXPECT_EQ(pathChars, static_cast<std::size_t>(row.pathChars));
        }
        if (row.statusChars >= 0) {
            EXPECT_EQ(statusChars, static_cast<std::size_t>(row.statusChars));
        }
        for (const std::int32_t id : kEdgeFields) {
            EXPECT_LT(driver::Text(dialog, id).size(), 2048u) << id;
        }
        for (const std::int32_t id : kDesiredFields) {
            EXPECT_LT(driver::Text(dialog, id).size(), 2048u) << id;
        }
        for (const std::int32_t id : kWeightFields) {
            EXPECT_LT(driver::Text(dialog, id).size(), 2048u) << id;
        }
        for (const std::int32_t id : kIntegerFields) {
            EXPECT_LE(driver::Text(dialog, id).size(), 11u) << id;
        }
        EXPECT_EQ(driver::WindowRect(dialog).Width(),
                  width + (PanelByte(stream) == 1 ? kPanelWidth : 0));
        const Bytes saved = Save(*instance);
        ExpectWellFormed(saved);
        EXPECT_EQ(GetInt(saved, kMuteAt), ReadInt(stream, kMuteAt) == 1 ? 1 : 0);
        EXPECT_EQ(GetInt(saved, kWriteFileAt), ReadInt(stream, kWriteFileAt) == 1 ? 1 : 0);
        EXPECT_EQ(driver::Checked(dialog, kMuteBox), ReadInt(stream, kMuteAt) == 1);
        if (row.storeKept) {
            EXPECT_EQ(Coefficients(saved), Coefficients(designed));
        } else {
            EXPECT_NE(Coefficients(saved), Coefficients(designed));
        }
        const auto again = Fresh();
        Load(*again, saved);
        const Bytes resaved = Save(*again);
        EXPECT_TRUE(resaved == saved);
        // The instance still designs.
        driver::Click(dialog, kUpdateButton);
        ExpectWellFormed(Save(*instance));
    }
}

}  // namespace
}  // namespace zarni::host
