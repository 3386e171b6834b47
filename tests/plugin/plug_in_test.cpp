#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "design/design_reporter.h"
#include "design/run_design.h"
#include "plugin/editor_link.h"
#include "plugin/pin_format.h"
#include "plugin/plug_in.h"
#include "recording_host.h"

namespace zarni::plugin {
namespace {

using testing_support::HostRequest;
using testing_support::RecordingHost;

// Stands in for the dialog: a record of what was asked of it.
class RecordingEditor : public EditorLink {
  public:
    RecordingEditor(PlugIn& owner, std::vector<std::string>& events)
        : owner_(owner), events_(events) {}

    void* WindowHandle() override { return &events_; }
    std::int32_t SelectedLengthMode() override { return kLengthModeVarLen; }
    void FollowSampleRate() override {
        events_.push_back("rate " + std::to_string(owner_.SampleRate()));
    }
    void PlotResponse(const double*, std::int32_t count) override {
        events_.push_back("plot " + std::to_string(count));
    }
    void SaveState(StateWriter&) override { events_.push_back("save"); }
    void LoadState(StateReader&) override { events_.push_back("load"); }

  private:
    PlugIn& owner_;
    std::vector<std::string>& events_;
};

struct PlugInDeleter {
    void operator()(PlugIn* p) const { p->Destroy(1); }
};
using PlugInPtr = std::unique_ptr<PlugIn, PlugInDeleter>;

// What the next instance's editor factory records into.
std::vector<std::string>* editorEvents = nullptr;

std::unique_ptr<EditorLink> MakeRecordingEditor(PlugIn& owner) {
    return std::make_unique<RecordingEditor>(owner, *editorEvents);
}

PlugInPtr MakePlugIn(std::vector<std::string>* events = nullptr) {
    editorEvents = events;
    return PlugInPtr(new PlugIn(&RecordingHost::Serve, 1, 2,
                                events != nullptr ? &MakeRecordingEditor : nullptr));
}

TEST(PlugInTest, FreshInstance) {
    RecordingHost::requests.clear();
    RecordingHost::playBufferLength = 128;
    const auto p = MakePlugIn();
    const std::vector<HostRequest> expected = {
        {HostCodeInputCount, 0, 0},
        {HostCodeOutputCount, 0, 0},
        {HostCodeQuery, kQueryPlayBufferLength, kQueryArgument}};
    EXPECT_EQ(RecordingHost::requests, expected);
    EXPECT_TRUE(p->Coefficients().empty());
    EXPECT_GE(p->Coefficients().capacity(), 128u);
    EXPECT_EQ(p->MuteState(), 0);
    EXPECT_FALSE(p->Started());
    EXPECT_TRUE(p->OutputPath().empty());
    ASSERT_NE(p->Staging().float64.values, nullptr);
    EXPECT_EQ(p->Staging().float64.count, 128u);
    EXPECT_EQ(p->Staging().float32.values, nullptr);
    EXPECT_EQ(p->GetEditorWindow(), nullptr);
    p->Start();
    EXPECT_TRUE(p->Started());
    p->Stop();
    EXPECT_FALSE(p->Started());
}

TEST(PlugInTest, EditorGivesWindowAndTakesRateChanges) {
    std::vector<std::string> events;
    const auto p = MakePlugIn(&events);
    EXPECT_EQ(p->GetEditorWindow(), &events);
    // The dialog's initialisation sets up the exchange; the instance leaves it alone.
    EXPECT_EQ(p->Staging().float64.values, nullptr);
    RecordingHost::requests.clear();
    for (const std::int32_t selector : {0, 2, -1, 1}) {
        p->SetHostValue(44100, selector);
    }
    EXPECT_EQ(events, std::vector<std::string>{"rate 44100"});
    EXPECT_EQ(p->SampleRate(), 44100);
    // A rate the host cannot mean is neither kept nor passed on.
    for (const std::int32_t rate : {0, -48000}) {
        p->SetHostValue(rate, 1);
    }
    EXPECT_EQ(events, std::vector<std::string>{"rate 44100"});
    EXPECT_EQ(p->SampleRate(), 44100);
    EXPECT_TRUE(RecordingHost::requests.empty());
}

TEST(PlugInTest, DesignRunReachesHostStoreAndPlot) {
    std::vector<std::string> events;
    const auto p = MakePlugIn(&events);
    RecordingHost::requests.clear();
    std::vector<double> fresh = {0.25, 0.5, 0.25};
    p->BeginUpdate();
    p->ReplaceCoefficients(fresh);
    p->EndUpdate();
    p->PlotResponse(p->Coefficients().data(), 3);
    EXPECT_EQ(p->Coefficients(), (std::vector<double>{0.25, 0.5, 0.25}));
    const std::vector<HostRequest> expected = {{HostCodeBeginUpdate, 0, 0},
                                               {HostCodeEndUpdate, 0, 0}};
    EXPECT_EQ(RecordingHost::requests, expected);
    EXPECT_EQ(events, std::vector<std::string>{"plot 3"});
}

// Until the host opens the design channel nothing of it is sent and the run gets auto. Once
// open, the method query goes to the host once per call; only after a non-zero answer does the
// result follow, as the 32 little-endian bytes of the channel's record.
TEST(PlugInTest, DesignChannel) {
    struct ChannelRow {
        bool open;
        std::int32_t answer;
        design::DesignMethod method;
        bool reported;
    };
    const ChannelRow rows[] = {
        {false, 3, design::DesignMethod::kAuto, false},
        {true, 0, design::DesignMethod::kAuto, false},
        {true, 1, design::DesignMethod::kAuto, true},
        {true, 2, design::DesignMethod::kSpecified, true},
        {true, 3, design::DesignMethod::kRobust, true},
        {true, 4, design::DesignMethod::kAuto, true},
        {true, -1, design::DesignMethod::kAuto, true},
    };
    design::ExchangeResult result;
    result.designed = true;
    result.deviation = 0.125;
    result.iterations = 7;
    result.outcome = design::ExchangeOutcome::kIterationLimit;
    result.path = design::DesignMethod::kRobust;
    result.fellBack = true;
    const std::vector<std::uint8_t> record = {
        32, 0, 0, 0, 1, 0, 0,    0,     // size, designed
        7,  0, 0, 0, 2, 0, 0,    0,     // iterations, outcome
        0,  0, 0, 0, 0, 0, 0xC0, 0x3F,  // deviation 0.125
        2,  0, 0, 0, 1, 0, 0,    0,     // path, fell back
    };
    platform::WriteResult fileFailure;
    fileFailure.fault = platform::WriteFault::kNoSpace;
    fileFailure.systemCode = 28;
    const auto closed = MakePlugIn();
    const auto opened = MakePlugIn();
    opened->OpenDesignChannel();
    for (const ChannelRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.open << " " << row.answer);
        PlugIn& p = row.open ? *opened : *closed;
        RecordingHost::methodAnswer = row.answer;
        RecordingHost::requests.clear();
        RecordingHost::lastRecord.clear();
        EXPECT_EQ(p.RequestedMethod(), row.method);
        p.ReportResult(result);
        p.ReportFileFailure(fileFailure);
        if (!row.open) {
            EXPECT_TRUE(RecordingHost::requests.empty());
            continue;
        }
        ASSERT_EQ(RecordingHost::requests.size(), row.reported ? 3u : 1u);
        EXPECT_EQ(RecordingHost::requests[0], (HostRequest{HostCodeDesignMethod, 0, 0}));
        if (row.reported) {
            EXPECT_EQ(RecordingHost::requests[1].code, HostCodeDesignResult);
            EXPECT_EQ(RecordingHost::requests[1].a, 32);
            EXPECT_EQ(RecordingHost::lastRecord, record);
            EXPECT_EQ(RecordingHost::requests[2], (HostRequest{HostCodeFileFailure, 1, 28}));
        }
    }
    // A run whose query went unanswered reports nothing, even after earlier answers.
    RecordingHost::methodAnswer = 0;
    opened->RequestedMethod();
    RecordingHost::requests.clear();
    opened->ReportResult(result);
    opened->ReportFileFailure(fileFailure);
    EXPECT_TRUE(RecordingHost::requests.empty());
}

// Wants the coefficient file written; shows nothing.
class FileWantedReporter final : public design::DesignReporter {
  public:
    void ShowStatus(std::string_view) override {}
    void ShowActivity(std::string_view) override {}
    void ShowProgress(std::string_view) override {}
    void ShowPathHint(std::string_view) override {}
    bool WriteFileWanted() override { return true; }
};

// A whole design run: a host that never opened the design channel sees exactly the interface's
// requests, whatever it would answer and even when the file cannot be written; one that opened
// it and asks for the robust exchange gets the record of the run it asked for and the reason
// the file was not written.
TEST(PlugInTest, DesignRunThroughTheChannel) {
    design::DesignSettings lowPass;
    lowPass.order = 31;
    lowPass.filterType = design::kFilterMultiband;
    lowPass.bandCount = 2;
    lowPass.gridDensity = 16;
    lowPass.edges[1] = 0.1;
    lowPass.edges[2] = 0.15;
    lowPass.edges[3] = 0.5;
    lowPass.desired[0] = 1;
    lowPass.weights[0] = lowPass.weights[1] = 1;
    // A folder that does not exist: the file cannot be written on any platform.
    const std::string unwritable = "no-such-folder-for-the-design-run/IROut.txt";
    const std::int32_t noFolder = static_cast<std::int32_t>(platform::WriteFault::kNoFolder);
    struct RunRow {
        bool open;
        std::int32_t answer;
        std::string path;
        std::vector<std::int32_t> codes;
    };
    const RunRow rows[] = {
        {false, 3, unwritable, {HostCodeBeginUpdate, HostCodeEndUpdate}},
        {true, 0, unwritable, {HostCodeDesignMethod, HostCodeBeginUpdate, HostCodeEndUpdate}},
        {true,
         3,
         "",
         {HostCodeDesignMethod, HostCodeDesignResult, HostCodeBeginUpdate, HostCodeEndUpdate}},
        {true,
         3,
         unwritable,
         {HostCodeDesignMethod, HostCodeDesignResult, HostCodeBeginUpdate, HostCodeEndUpdate,
          HostCodeFileFailure}},
    };
    for (const RunRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.open << " " << row.answer << " " << row.path);
        const auto p = MakePlugIn();
        if (row.open) {
            p->OpenDesignChannel();
        }
        p->ReplaceDesign(lowPass);
        p->SetOutputPath(row.path);
        RecordingHost::methodAnswer = row.answer;
        RecordingHost::requests.clear();
        RecordingHost::lastRecord.clear();
        FileWantedReporter reporter;
        design::RunDesign(*p, reporter);
        std::vector<std::int32_t> codes;
        for (const HostRequest& r : RecordingHost::requests) {
            codes.push_back(r.code);
        }
        EXPECT_EQ(codes, row.codes);
        EXPECT_EQ(p->Coefficients().size(), 31u);
        if (codes.back() == HostCodeFileFailure) {
            EXPECT_EQ(RecordingHost::requests.back().a, noFolder);
        }
        if (!row.open || row.answer == 0) {
            EXPECT_TRUE(RecordingHost::lastRecord.empty());
            continue;
        }
        ASSERT_EQ(RecordingHost::lastRecord.size(), 32u);
        const auto int32At = [](std::size_t at) {
            std::int32_t value = 0;
            std::memcpy(&value, RecordingHost::lastRecord.data() + at, sizeof(value));
            return value;
        };
        double deviation = 0;
        std::memcpy(&deviation, RecordingHost::lastRecord.data() + 16, sizeof(deviation));
        EXPECT_EQ(int32At(0), 32);
        EXPECT_EQ(int32At(4), 1);   // designed
        EXPECT_GT(int32At(8), 0);   // iterations
        EXPECT_EQ(int32At(24), 2);  // the robust path
        EXPECT_EQ(int32At(28), 0);  // asked for, not fallen back to
        EXPECT_GT(deviation, 0.0);
        EXPECT_LT(deviation, 0.1);
    }
    RecordingHost::methodAnswer = 0;
}

TEST(PlugInTest, DestroyWithoutDeleteFlagReleasesMembersOnly) {
    alignas(PlugIn) unsigned char storage[sizeof(PlugIn)];
    auto* p = new (storage) PlugIn(&RecordingHost::Serve, 0, 0);
    std::vector<double> taps(1000, 1.0);
    p->ReplaceCoefficients(taps);
    p->SetOutputPath(std::string(300, 'p'));
    EXPECT_EQ(p->Destroy(0), static_cast<VornEffect*>(p));
}

}  // namespace
}  // namespace zarni::plugin
