#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "plugin/coefficient_exchange.h"

namespace zarni::dialog::testing_support {
namespace {

// "Set Path" brackets its file dialog with code 128 (0 before, 1 after), opens it on the current
// path and shows the path afterwards, whether the user confirmed or cancelled.
TEST_F(DialogTest, SetPath) {
    Make();
    struct PathRow {
        std::optional<std::string> answer;
        std::string path;  // outputPath and the path box afterwards
        bool emptyFirst;   // the instance has no path before (as after a failed directory read)
    };
    const std::string first = plugIn->OutputPath();
    const std::string chosen = (MakeTemporaryFolder("zarni-path") / "else.txt").string();
    const PathRow rows[] = {
        {chosen, chosen, false},
        {std::nullopt, chosen, false},
        {std::nullopt, "", true},
    };
    std::string previous = first;
    for (const PathRow& row : rows) {
        SCOPED_TRACE(row.path);
        if (row.emptyFirst) {
            plugIn->SetOutputPath({});
            previous.clear();
        }
        // A hint in the path box gives way to the path, even after a cancel.
        Update();
        const std::int32_t opened = driver::LastSaveFileDialog().count;
        DialogHost::requests.clear();
        driver::AnswerNextSaveFileDialog(row.answer);
        driver::Click(window, kSetPathButton);
        ASSERT_EQ(DialogHost::requests.size(), 2u);
        EXPECT_EQ(DialogHost::requests[0].code, 128);
        EXPECT_EQ(DialogHost::requests[0].a, 0);
        EXPECT_EQ(DialogHost::requests[0].fileDialogsSeen, opened);
        EXPECT_EQ(DialogHost::requests[1].code, 128);
        EXPECT_EQ(DialogHost::requests[1].a, 1);
        EXPECT_EQ(DialogHost::requests[1].fileDialogsSeen, opened + 1);
        const driver::SaveFileDialogSeen seen = driver::LastSaveFileDialog();
        EXPECT_EQ(seen.title, "Set the Saving path..");
        EXPECT_EQ(seen.fileName, "IROut.txt");
        // The system's dialog reports the folder it opened in, the headless one what it was given.
        if (kFileDialogEchoesRequest) {
            EXPECT_EQ(seen.initialDirectory, previous);
        }
        EXPECT_EQ(plugIn->OutputPath(), row.path);
        EXPECT_EQ(Text(kPathBox), row.path);
        previous = row.path;
    }
    std::filesystem::remove_all(std::filesystem::path(chosen).parent_path());
}

// "FFT" shows the plot panel and hides it again; the plot window stays the same.
TEST_F(DialogTest, FftTwice) {
    Make();
    const platform::Rect narrow = driver::WindowRect(window);
    const display::Graph* graph = Dialog().PlotWindow();
    const platform::ChildWindow* child = graph->Window();
    driver::Click(window, kFftButton);
    const platform::Rect wide = driver::WindowRect(window);
    EXPECT_TRUE(Dialog().PlotShown());
    EXPECT_EQ(wide.Width(), narrow.Width() + PropDialog::kPlotPanelWidth);
    EXPECT_EQ(wide.left, narrow.left);
    EXPECT_EQ(wide.top, narrow.top);
    EXPECT_EQ(wide.Height(), narrow.Height());
    driver::Click(window, kFftButton);
    const platform::Rect back = driver::WindowRect(window);
    EXPECT_FALSE(Dialog().PlotShown());
    EXPECT_EQ(back.left, narrow.left);
    EXPECT_EQ(back.right, narrow.right);
    EXPECT_EQ(Dialog().PlotWindow(), graph);
    EXPECT_EQ(graph->Window(), child);
}

// What Process hands a play-buffer pin and a variable-length pin, muted and not.
TEST_F(DialogTest, MuteAndProcess) {
    Make();
    Update();
    const std::vector<double> taps = plugIn->Coefficients();
    ASSERT_EQ(taps.size(), 75u);
    for (const bool muted : {false, true, false}) {
        SCOPED_TRACE(muted);
        if (muted != driver::Checked(window, kMuteBox)) {
            driver::Click(window, kMuteBox);
        }
        EXPECT_EQ(plugIn->MuteState(), muted ? 4 : 0);
        std::vector<double> play(512, std::numeric_limits<double>::quiet_NaN());
        plugin::PinDescriptor pin{play.data(), 0x2, 0, 512, 512};
        plugin::PinDescriptor* outputs[] = {&pin};
        EXPECT_EQ(plugIn->Process(0, outputs, 0), 1);
        for (std::size_t i = 0; i < play.size(); ++i) {
            ASSERT_EQ(play[i], !muted && i < taps.size() ? taps[i] : 0.0) << i;
        }
        std::vector<double> varlen(100, std::numeric_limits<double>::quiet_NaN());
        plugin::PinDescriptor varPin{varlen.data(), 0x2040, 0, 0, 100};
        plugin::PinDescriptor* varOutputs[] = {&varPin};
        EXPECT_EQ(plugIn->Process(0, varOutputs, 0), 1);
        EXPECT_EQ(varPin.length, muted ? 0 : 75);
        for (std::size_t i = 0; !muted && i < taps.size(); ++i) {
            ASSERT_EQ(varlen[i], taps[i]) << i;
        }
    }
}

struct Announcement {
    std::int32_t code;
    std::int32_t index;
    std::int32_t flags;
    std::int32_t length;
};

// The pin announcements since the requests were last cleared.
std::vector<Announcement> Announced() {
    std::vector<Announcement> seen;
    for (const HostRequest& r : DialogHost::requests) {
        if (r.pin) {
            EXPECT_EQ(r.pin->data, nullptr);
            EXPECT_EQ(r.pin->pinFlag, 0);
            EXPECT_EQ(r.pin->capacity, r.pin->length);
            seen.push_back({r.code, r.a, r.pin->flags, r.pin->length});
        }
    }
    return seen;
}

// Every pin, inputs first, with flags and length.
std::vector<Announcement> EveryPin(std::int32_t flags, std::int32_t length) {
    std::vector<Announcement> pins;
    for (std::int32_t i = 0; i < DialogHost::inputCount; ++i) {
        pins.push_back({6, i, flags, length});
    }
    for (std::int32_t i = 0; i < DialogHost::outputCount; ++i) {
        pins.push_back({7, i, flags, length});
    }
    return pins;
}

bool operator==(const Announcement& a, const Announcement& b) {
    return a.code == b.code && a.index == b.index && a.flags == b.flags && a.length == b.length;
}

// The length modes and the Length field announce the stream on every pin.
TEST_F(DialogTest, LengthModes) {
    DialogHost::inputCount = 2;
    DialogHost::outputCount = 3;
    Make();
    struct Step {
        const char* name;
        std::function<void()> act;
        bool lengthEnabled;
        const char* lengthText;
        std::int32_t flags;
        std::int32_t length;
    };
    const Step steps[] = {
        {"VarLen", [this] { driver::SelectListItem(window, kLengthModeList, 1); }, true, "512",
         0x2040, 512},
        {"Length 1, focus away",
         [this] {
             driver::TypeText(window, kLengthField, "1");
             DialogHost::requests.clear();
             driver::Focus(window, kUpdateButton);
         },
         true, "2", 0x2040, 2},
        {"Length junk, Enter", [this] { Enter(kLengthField, "x"); }, true, "2", 0x2040, 2},
        {"Length beyond seven characters",
         [this] {
             Enter(kLengthField, "123456789");
             driver::Focus(window, kOrderField);
         },
         true, "999999", 0x2040, 999999},
        {"Length 300", [this] { Enter(kLengthField, "300"); }, true, "300", 0x2040, 300},
        {"PlayBuffer",
         [this] {
             DialogHost::playBufferLength = 64;
             driver::SelectListItem(window, kLengthModeList, 0);
         },
         false, "300", 0x2, 64},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        driver::Focus(window, kUpdateButton);
        DialogHost::requests.clear();
        step.act();
        EXPECT_EQ(Enabled(kLengthField), step.lengthEnabled);
        EXPECT_EQ(Text(kLengthField), step.lengthText);
        std::vector<Announcement> expected = EveryPin(step.flags, step.length);
        if (std::string(step.name) == "Length beyond seven characters") {
            // Enter announces once, and leaving the field once more.
            const std::vector<Announcement> again = expected;
            expected.insert(expected.end(), again.begin(), again.end());
        }
        EXPECT_EQ(Announced(), expected);
    }
}

// Without pins nothing is announced and the Length field keeps its state.
TEST_F(DialogTest, LengthModesWithoutPins) {
    DialogHost::inputCount = 0;
    DialogHost::outputCount = 0;
    Make();
    DialogHost::requests.clear();
    driver::SelectListItem(window, kLengthModeList, 1);
    EXPECT_TRUE(Announced().empty());
    EXPECT_FALSE(Enabled(kLengthField));
    EXPECT_EQ(DialogHost::Codes(), (std::vector<std::int32_t>{129, 130}));
}

// A host that reports no usable rate at creation gets a failure text from "Update", never a
// design from divisions by nothing or a crash.
TEST_F(DialogTest, HostWithoutARate) {
    for (const std::int32_t rate : {0, -48000}) {
        SCOPED_TRACE(rate);
        DialogHost::Reset();
        DialogHost::sampleRate = rate;
        Make();
        Enter(6014, "5000");
        Update();
        EXPECT_NE(Text(kStatusText), "OK..");
        plugIn.reset();
    }
}

}  // namespace
}  // namespace zarni::dialog::testing_support
