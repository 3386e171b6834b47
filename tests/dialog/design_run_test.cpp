#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "design/stop_request.h"
#include "dialog_fixture.h"

namespace zarni::dialog::testing_support {
namespace {

namespace fs = std::filesystem;

// The coefficient file as the C library writes "%23.20f\n" lines.
std::string Lines(const std::vector<double>& values) {
    std::string text;
    for (const double v : values) {
        char line[400];
        std::snprintf(line, sizeof(line), "%23.20f\n", v);
        text += line;
    }
    return text;
}

// The file's text as text mode reads it back (line ends as '\n'); "(none)" when there is no file.
std::string FileBytes(const fs::path& path) {
    std::ifstream file(path);
    if (!file) {
        return "(none)";
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool SamePlot(const display::PlotState& a, const display::PlotState& b) {
    if (a.points.size() != b.points.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y) {
            return false;
        }
    }
    return std::memcmp(&a.minLevel, &b.minLevel, sizeof(double)) == 0 &&
           std::memcmp(&a.maxLevel, &b.maxLevel, sizeof(double)) == 0 &&
           a.columnRatio == b.columnRatio && a.levelScale == b.levelScale &&
           a.levelOffset == b.levelOffset && a.pointCount == b.pointCount;
}

// A folder of its own for each test's files.
class DesignRunTest : public DialogTest {
  protected:
    void SetUp() override {
        DialogTest::SetUp();
        folder = MakeTemporaryFolder("zarni-dialog");
        file = folder / "coefficients.txt";
    }
    void TearDown() override {
        DialogTest::TearDown();
        fs::remove_all(folder);
    }

    // "Set Path", answered with path.
    void SetPath(const std::string& path) {
        driver::AnswerNextSaveFileDialog(path);
        driver::Click(window, kSetPathButton);
    }

    fs::path folder;
    fs::path file;
};

struct OutcomeRow {
    const char* name;
    std::int32_t sampleRate;
    std::function<void()> change;  // what the user does before pressing "Update" again
    const char* status;
    const char* activity;
    bool designed;  // a new design replaced the previous one
};

// "Update" after a first design, for each way a run can end: the texts it leaves, the host codes,
// and whether the store, the plot and the file hold the new design or keep the previous one.
TEST_F(DesignRunTest, UpdateOutcomes) {
    const OutcomeRow rows[] = {
        {"edges rejected", 44100, [this] { Enter(6015, "4000"); }, "INVALID ENTRY !! ", "Done!",
         false},
        {"finished", 44100, [this] { Enter(kOrderField, "51"); }, "OK..", "Done!", true},
        {"iteration limit, then the robust exchange", 50000,
         [this] {
             // The Hilbert transformer of 255 taps that is still not level after 50 iterations.
             Enter(kFilterTypeField, "3");
             Enter(kOrderField, "255");
             Enter(kBandsField, "3");
             Enter(6014, "1000");
             Enter(6015, "2500");
             Enter(6016, "22500");
             Enter(6017, "24000");
             Enter(kDesiredFields[0], "0");
             Enter(kDesiredFields[1], "1");
             Enter(kDesiredFields[2], "0");
         },
         "OK..", "Done!", true},
        {"iteration limit, and the robust exchange no better", 44100,
         [this] {
             // Two pass bands and a wide transition: the level lies below the rounding of the
             // taps, and neither exchange finds it.
             Enter(kOrderField, "114");
             Enter(kBandsField, "3");
             Enter(6014, "2921");
             Enter(6015, "4941");
             Enter(6016, "12001");
             Enter(6017, "17597");
             Enter(kDesiredFields[0], "1");
             Enter(kDesiredFields[1], "1");
             Enter(kDesiredFields[2], "0");
             Enter(kWeightFields[0], "2");
             Enter(kWeightFields[1], "3");
             Enter(kWeightFields[2], "3");
         },
         "Results may be bad.", "Done!", true},
        // The dialog's exchange finds no extremum to exchange; the taps of the zero filter meet
        // both bands exactly.
        {"error zero everywhere", 44100, [this] { Enter(kDesiredFields[1], "0"); }, "OK..", "Done!",
         true},
        {"one antisymmetric tap", 44100,
         [this] {
             Enter(kOrderField, "1");
             Enter(kFilterTypeField, "3");
         },
         "Invalid Entry!", "Done..", false},
        {"grid beyond the workspace", 44100, [this] { Enter(kGridDensityField, "2000000000"); },
         "Error!", "Done..", false},
        {"order beyond the run's arrays", 44100, [this] { Enter(kOrderField, "99999999999"); },
         "Error!", "Done..", false},
    };
    for (const OutcomeRow& row : rows) {
        SCOPED_TRACE(row.name);
        DialogHost::Reset();
        DialogHost::sampleRate = row.sampleRate;
        Make();
        driver::Click(window, kWriteFileBox);
        SetPath(file.string());
        Update();
        ASSERT_EQ(Text(kStatusText), "OK..");
        const std::vector<double> previous = plugIn->Coefficients();
        const display::PlotState previousPlot = Plot().State();
        const std::string previousFile = FileBytes(file);
        ASSERT_EQ(previousFile, Lines(previous));

        row.change();
        DialogHost::requests.clear();
        Update();

        EXPECT_EQ(Text(kStatusText), row.status);
        EXPECT_TRUE(Enabled(kStatusText));
        EXPECT_EQ(Text(kRunStateText), row.activity);
        EXPECT_TRUE(Enabled(kRunStateText));
        EXPECT_EQ(Text(kProgressText), "100%");
        EXPECT_EQ(Text(kPathBox), file.string());
        const std::vector<double>& store = plugIn->Coefficients();
        if (row.designed) {
            // A host that never opened the design channel sees only the bracket.
            EXPECT_EQ(DialogHost::MethodQueries(), 0);
            EXPECT_EQ(DialogHost::Codes(), (std::vector<std::int32_t>{131, 132}));
            EXPECT_TRUE(SameBits(store, EngineTaps(Settings())));
            EXPECT_EQ(store.size(), static_cast<std::size_t>(Settings().order));
            EXPECT_FALSE(SamePlot(Plot().State(), previousPlot));
            EXPECT_EQ(FileBytes(file), Lines(store));
        } else {
            EXPECT_TRUE(DialogHost::Codes().empty());
            EXPECT_TRUE(SameBits(store, previous));
            EXPECT_TRUE(SamePlot(Plot().State(), previousPlot));
            EXPECT_EQ(FileBytes(file), previousFile);
        }
        plugIn.reset();
    }
}

struct FileRow {
    const char* name;
    bool ticked;
    std::function<std::string(const fs::path& file)> path;
    bool hint;     // the path box shows "Set a valid path..." instead of the path
    bool written;  // the file holds the design
};

// The coefficient file after a default design, by the "write file" box and the path.
TEST_F(DesignRunTest, CoefficientFile) {
    const FileRow rows[] = {
        {"ticked", true, [](const fs::path& f) { return f.string(); }, false, true},
        {"not ticked", false, [](const fs::path& f) { return f.string(); }, false, false},
        {"empty path", true, [](const fs::path&) { return std::string(); }, true, false},
        {"empty path, not ticked", false, [](const fs::path&) { return std::string(); }, true,
         false},
        {"missing folder", true,
         [](const fs::path& f) { return (f.parent_path() / "missing" / "c.txt").string(); }, true,
         false},
        {"a folder", true, [](const fs::path& f) { return f.parent_path().string(); }, true, false},
    };
    for (const FileRow& row : rows) {
        SCOPED_TRACE(row.name);
        DialogHost::Reset();
        fs::remove(file);
        Make();
        if (row.ticked) {
            driver::Click(window, kWriteFileBox);
        }
        const std::string path = row.path(file);
        // A system file dialog refuses a folder that does not exist, or a folder as the file; such
        // a path reaches the instance through a loaded state instead.
        if (row.hint) {
            plugIn->SetOutputPath(path);
            Dialog().SetItemText(kPathBox, path);
        } else {
            SetPath(path);
        }
        ASSERT_EQ(plugIn->OutputPath(), path);
        DialogHost::requests.clear();
        Update();
        EXPECT_EQ(Text(kStatusText), "OK..");
        EXPECT_EQ(Text(kPathBox), row.hint ? "Set a valid path..." : path);
        EXPECT_EQ(DialogHost::Codes(), (std::vector<std::int32_t>{131, 132}));
        EXPECT_TRUE(SameBits(plugIn->Coefficients(), EngineTaps(Settings())));
        EXPECT_FALSE(Plot().State().points.empty());
        EXPECT_EQ(FileBytes(file), row.written ? Lines(plugIn->Coefficients()) : "(none)");
        EXPECT_FALSE(fs::exists(folder / "missing"));
        plugIn.reset();
    }
}

// A design after a longer one holds exactly its own taps everywhere, the same as a design from
// nothing; an existing file is replaced.
TEST_F(DesignRunTest, SmallerOrderAfterLarger) {
    Make();
    driver::Click(window, kWriteFileBox);
    SetPath(file.string());
    Enter(kOrderField, "101");
    Update();
    ASSERT_EQ(plugIn->Coefficients().size(), 101u);
    Enter(kOrderField, "51");
    Update();
    const std::vector<double> expected = EngineTaps(Settings());
    EXPECT_EQ(plugIn->Coefficients().size(), 51u);
    EXPECT_TRUE(SameBits(plugIn->Coefficients(), expected));
    EXPECT_EQ(FileBytes(file), Lines(expected));
}

// The default "Update" gives, bit for bit, what the engine gives for the default settings, and
// leaves the texts of a finished run.
TEST_F(DesignRunTest, DefaultUpdateIsTheEnginesDesign) {
    Make();
    Update();
    design::DesignSettings defaults;
    defaults.order = 75;
    defaults.filterType = 1;
    defaults.bandCount = 2;
    defaults.gridDensity = 16;
    defaults.edges[1] = 5000 / 44100.0;
    defaults.edges[2] = 9000 / 44100.0;
    defaults.edges[3] = 0.5;
    defaults.desired[1] = 1;
    defaults.weights[0] = defaults.weights[1] = 1;
    const std::vector<double> expected = EngineTaps(defaults);
    ASSERT_EQ(expected.size(), 75u);
    EXPECT_TRUE(SameBits(plugIn->Coefficients(), expected));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(expected[i], expected[74 - i]) << i;  // linear phase
    }
    EXPECT_EQ(Text(kStatusText), "OK..");
    EXPECT_EQ(Text(kRunStateText), "Done!");
    EXPECT_EQ(Text(kProgressText), "100%");
    EXPECT_EQ(Plot().State().pointCount, static_cast<std::int32_t>(Plot().PlotWidth()));
}

// A new rate designs at once: the stored edges follow the fields' hertz values, the last edge is
// pinned to the new Nyquist frequency, the edge limits and the plot's axis follow. A rate the
// host cannot mean and other selectors change nothing.
TEST_F(DesignRunTest, SampleRateChange) {
    Make();
    Enter(kBandsField, "3");
    Enter(6015, "9000.5");
    Enter(6016, "12000");
    Enter(6017, "15000");
    DialogHost::requests.clear();
    plugIn->SetHostValue(96000, 1);
    EXPECT_EQ(DialogHost::Codes(), (std::vector<std::int32_t>{131, 132}));
    const double edges[] = {
        0, 5000 / 96000.0, 9000.5 / 96000.0, 12000 / 96000.0, 15000 / 96000.0, 0.5, 0, 0, 0, 0};
    for (int i = 0; i < design::kEdgeCount; ++i) {
        EXPECT_EQ(Settings().edges[i], edges[i]) << i;
    }
    EXPECT_EQ(Text(6018), "48000");
    EXPECT_EQ(Text(6016), "12000");
    EXPECT_EQ(Text(kStatusText), "OK..");
    EXPECT_TRUE(SameBits(plugIn->Coefficients(), EngineTaps(Settings())));
    EXPECT_EQ(Plot().Nyquist(), 48000);
    Enter(6014, "60000");
    EXPECT_EQ(Text(6014), "48000");

    // An odd rate: the Nyquist frequency in whole hertz, the same in the text, the limit and the
    // plot.
    plugIn->SetHostValue(44101, 1);
    EXPECT_EQ(Text(6018), "22050");
    Enter(6017, "30000");
    EXPECT_EQ(Text(6017), "22050");
    EXPECT_EQ(Plot().Nyquist(), 22050);
    EXPECT_EQ(plugIn->SampleRate(), 44101);

    const design::DesignSettings before = Settings();
    const std::vector<double> store = plugIn->Coefficients();
    for (const auto& [value, selector] : {std::pair{0, 1}, {-44100, 1}, {48000, 0}, {48000, 2}}) {
        DialogHost::requests.clear();
        plugIn->SetHostValue(value, selector);
        EXPECT_TRUE(DialogHost::requests.empty()) << value << " " << selector;
        EXPECT_EQ(std::memcmp(&Settings(), &before, sizeof(before)), 0);
        EXPECT_TRUE(SameBits(plugIn->Coefficients(), store));
        EXPECT_EQ(Text(6018), "22050");
        EXPECT_EQ(Plot().Nyquist(), 22050);
        EXPECT_EQ(plugIn->SampleRate(), 44101);
    }
}

// Escape asks a running design to stop and never hides the dialog, nor does Enter; the frame's
// close hides it and the dialog lives on. The next run clears the request.
TEST_F(DesignRunTest, EscapeEnterAndClose) {
    Make();
    driver::Show(window);
    design::stopRequested = false;
    for (const std::int32_t focus : {kOrderField, kWriteFileBox}) {
        SCOPED_TRACE(focus);
        driver::Focus(window, focus);
        driver::PressKey(window, platform::kKeyEscape);
        EXPECT_TRUE(design::stopRequested.load());
        EXPECT_TRUE(driver::WindowVisible(window));
        design::stopRequested = false;
        DialogHost::requests.clear();
        driver::PressKey(window, platform::kKeyReturn);
        EXPECT_TRUE(driver::WindowVisible(window));
        EXPECT_TRUE(DialogHost::requests.empty());
        EXPECT_FALSE(design::stopRequested.load());
    }
    driver::PressKey(window, platform::kKeyEscape);
    Update();
    EXPECT_FALSE(design::stopRequested.load());
    EXPECT_EQ(Text(kStatusText), "OK..");
    EXPECT_TRUE(SameBits(plugIn->Coefficients(), EngineTaps(Settings())));

    driver::CloseWindow(window);
    EXPECT_FALSE(driver::WindowVisible(window));
    // Escape after a close that was handled does not close either.
    driver::Show(window);
    driver::PressKey(window, platform::kKeyEscape);
    EXPECT_TRUE(driver::WindowVisible(window));
    EXPECT_EQ(Settings().order, 75);
}

}  // namespace
}  // namespace zarni::dialog::testing_support
