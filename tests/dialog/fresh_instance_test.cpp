#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "platform/current_directory.h"

namespace zarni::dialog::testing_support {
namespace {

struct FreshRow {
    std::int32_t sampleRate;        // Hz
    std::int32_t playBufferLength;  // samples
    const char* nyquistText;
};

// Every field's text and enabled state, the lists, the run texts, the design settings, the path,
// the width and the staging buffer of a fresh instance.
TEST_F(DialogTest, FreshInstance) {
    // At an odd rate the fields stop at the Nyquist frequency in whole hertz, while a new plot's
    // axis ends at exactly half the rate.
    const FreshRow rows[] = {{44100, 512, "22050"}, {11025, 96, "5512"}, {44101, 64, "22050"}};
    for (const FreshRow& row : rows) {
        SCOPED_TRACE(row.sampleRate);
        DialogHost::Reset();
        DialogHost::sampleRate = row.sampleRate;
        DialogHost::playBufferLength = row.playBufferLength;
        Make();
        const std::string buffer = std::to_string(row.playBufferLength);

        struct FieldRow {
            std::int32_t id;
            std::string text;
            bool enabled;
        };
        const FieldRow fields[] = {
            {kLengthField, buffer, false},
            {kOrderField, "75", true},
            {kFilterTypeField, "1", true},
            {kBandsField, "2", true},
            {kGridDensityField, "16", true},
            {6012, "0", false},
            {6014, "5000", true},
            {6015, "9000", true},
            {6016, row.nyquistText, false},
            {6017, "", false},
            {6018, "", false},
            {6019, "", false},
            {6020, "", false},
            {6029, "", false},
            {6032, "", false},
            {6021, "0", true},
            {6022, "1", true},
            {6023, "1", false},
            {6024, "1", false},
            {6034, "1", false},
            {6025, "1", true},
            {6026, "1", true},
            {6027, "1", false},
            {6028, "1", false},
            {6036, "1", false},
        };
        for (const FieldRow& field : fields) {
            EXPECT_EQ(Text(field.id), field.text) << field.id;
            EXPECT_EQ(Enabled(field.id), field.enabled) << field.id;
        }

        EXPECT_EQ(driver::ListItems(window, kLengthModeList),
                  (std::vector<std::string>{"PlayBuffer", "VarLen"}));
        EXPECT_EQ(driver::ListSelection(window, kLengthModeList), 0);
        EXPECT_TRUE(Enabled(kLengthModeList));
        EXPECT_EQ(Dialog().SelectedLengthMode(), 2);
        EXPECT_EQ(driver::ListItems(window, kSampleTypeList),
                  (std::vector<std::string>{"Double 64bit"}));
        EXPECT_EQ(driver::ListSelection(window, kSampleTypeList), 0);
        EXPECT_FALSE(Enabled(kSampleTypeList));
        EXPECT_FALSE(driver::Visible(window, kSampleTypeList));

        EXPECT_EQ(Text(kStatusText), "OK !!");
        EXPECT_FALSE(Enabled(kStatusText));
        EXPECT_EQ(Text(kRunStateText), "Working...");
        EXPECT_FALSE(Enabled(kRunStateText));
        EXPECT_EQ(Text(kProgressText), "100%");
        EXPECT_FALSE(driver::Checked(window, kWriteFileBox));
        EXPECT_FALSE(driver::Checked(window, kMuteBox));
        EXPECT_EQ(plugIn->MuteState(), 0);
        EXPECT_FALSE(plugIn->Started());
        EXPECT_FALSE(driver::WindowVisible(window));

        const double fs = row.sampleRate;
        const design::DesignSettings& s = Settings();
        EXPECT_EQ(s.order, 75);
        EXPECT_EQ(s.filterType, 1);
        EXPECT_EQ(s.bandCount, 2);
        EXPECT_EQ(s.gridDensity, 16);
        const double edges[] = {0, 5000 / fs, 9000 / fs, 0.5, 0, 0, 0, 0, 0, 0};
        const double desired[] = {0, 1, 1, 1, 1};
        for (int i = 0; i < design::kEdgeCount; ++i) {
            EXPECT_EQ(s.edges[i], edges[i]) << i;
        }
        for (int k = 0; k < design::kMaxBands; ++k) {
            EXPECT_EQ(s.desired[k], desired[k]) << k;
            EXPECT_EQ(s.weights[k], 1.0) << k;
        }

        const std::string directory = std::filesystem::current_path().string();
        EXPECT_EQ(plugIn->OutputPath(), directory + platform::PathSeparator() + "IROut.txt");
        EXPECT_EQ(Text(kPathBox), plugIn->OutputPath());

        // 547 dialog units at 6 pixels per 4 are 821 client pixels, with a 3-pixel frame each
        // side; the plot window lies right of the narrowed client area (473) and inside the
        // frame of the plot panel (480 to 809).
        EXPECT_EQ(driver::WindowRect(window).Width(), 821 + 6 - PropDialog::kPlotPanelWidth);
        EXPECT_FALSE(Dialog().PlotShown());
        const platform::Rect plot = Plot().Placement();
        EXPECT_EQ(plot.left, 490);
        EXPECT_EQ(plot.top, 20);
        EXPECT_EQ(plot.right, 798);
        EXPECT_EQ(plot.bottom, 220);
        EXPECT_EQ(Plot().Nyquist(), fs / 2);
        EXPECT_EQ(plugIn->SampleRate(), row.sampleRate);
        // No pin is announced before the user changes the length mode.
        EXPECT_EQ(DialogHost::Codes(), (std::vector<std::int32_t>{129, 130, 11, 11, 11}));
        Enter(6015, "30000");
        EXPECT_EQ(Text(6015), row.nyquistText);
        EXPECT_EQ(Settings().edges[2], std::stod(row.nyquistText) / fs);
        EXPECT_TRUE(Plot().State().points.empty());

        EXPECT_TRUE(plugIn->Coefficients().empty());
        EXPECT_GE(plugIn->Coefficients().capacity(),
                  static_cast<std::size_t>(row.playBufferLength));
        ASSERT_EQ(plugIn->Staging().float64.count, static_cast<std::size_t>(row.playBufferLength));
        for (std::size_t i = 0; i < plugIn->Staging().float64.count; ++i) {
            ASSERT_EQ(plugIn->Staging().float64.values[i], 0.0);
        }
        EXPECT_EQ(plugIn->Staging().float32.values, nullptr);
        EXPECT_EQ(plugIn->Staging().int32.values, nullptr);
        EXPECT_EQ(plugIn->Staging().int16.values, nullptr);

        plugIn.reset();
    }
}

// The current directory goes into a buffer of 256 characters: one that fits is the path's folder,
// one that does not leaves no path, and the first run asks for one.
TEST_F(DialogTest, CurrentDirectoryThatDoesNotFit) {
    namespace fs = std::filesystem;
    const fs::path base = MakeTemporaryFolder("zarni-cwd");
    const fs::path start = fs::current_path();
    for (const std::size_t length : {255u, 256u}) {
        SCOPED_TRACE(length);
        std::string folder = base.string();
        while (folder.size() < length) {
            const std::size_t segment = std::min<std::size_t>(length - folder.size() - 1, 60);
            folder += platform::PathSeparator();
            folder.append(segment, 'd');
        }
        ASSERT_EQ(folder.size(), length);
        fs::create_directories(folder);
        fs::current_path(folder);
        Make();
        fs::current_path(start);
        const bool fits = length < 256;
        EXPECT_EQ(plugIn->OutputPath(),
                  fits ? folder + platform::PathSeparator() + "IROut.txt" : "");
        EXPECT_EQ(Text(kPathBox), fits ? plugIn->OutputPath() : "....Set Path..");
        Update();
        EXPECT_EQ(Text(kStatusText), "OK..");
        EXPECT_EQ(Text(kPathBox), fits ? plugIn->OutputPath() : "Set a valid path...");
        plugIn.reset();
    }
    fs::remove_all(base);
}

// Each field's limits, seen by typing far below and far above them; a field without an upper
// limit keeps what was typed, and an integer setting saturates to the 32-bit range.
TEST_F(DialogTest, EveryFieldHoldsItsLimits) {
    Make();
    Enter(kBandsField, "5");
    struct LimitRow {
        std::int32_t id;
        const char* lowest;
        const char* highest;
    };
    const LimitRow rows[] = {
        {6014, "0", "22050"},
        {6015, "0", "22050"},
        {6016, "0", "22050"},
        {6017, "0", "22050"},
        {6018, "0", "22050"},
        {6019, "0", "22050"},
        {6020, "0", "22050"},
        {6029, "0", "22050"},
        {6021, "0", "1"},
        {6022, "0", "1"},
        {6023, "0", "1"},
        {6024, "0", "1"},
        {6034, "0", "1"},
        {6025, "1", nullptr},
        {6026, "1", nullptr},
        {6027, "1", nullptr},
        {6028, "1", nullptr},
        {6036, "1", nullptr},
        {kOrderField, "1", nullptr},
        {kGridDensityField, "2", nullptr},
        {kFilterTypeField, "1", "3"},
        {kBandsField, "1", "5"},
    };
    constexpr char kHigh[] = "99999999999";
    for (const LimitRow& row : rows) {
        Enter(row.id, kHigh);
        EXPECT_EQ(Text(row.id), row.highest != nullptr ? row.highest : kHigh) << row.id;
        if (row.id == kOrderField) {
            EXPECT_EQ(Settings().order, INT_MAX);
        }
        if (row.id == kGridDensityField) {
            EXPECT_EQ(Settings().gridDensity, INT_MAX);
        }
        Enter(row.id, "-99999999999");
        EXPECT_EQ(Text(row.id), row.lowest) << row.id;
    }
    EXPECT_EQ(Settings().order, 1);
    EXPECT_EQ(Settings().gridDensity, 2);
    EXPECT_EQ(Settings().filterType, 1);
    EXPECT_EQ(Settings().bandCount, 1);
}

}  // namespace
}  // namespace zarni::dialog::testing_support
