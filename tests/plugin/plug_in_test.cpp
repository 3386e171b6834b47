#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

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
    explicit RecordingEditor(std::vector<std::string>& events) : events_(events) {}

    void* WindowHandle() override { return &events_; }
    std::int32_t SelectedLengthMode() override { return kLengthModeVarLen; }
    void ChangeSampleRate(std::int32_t fs) override {
        events_.push_back("rate " + std::to_string(fs));
    }
    void PlotResponse(const double*, std::int32_t count) override {
        events_.push_back("plot " + std::to_string(count));
    }
    void SaveState(StateWriter&) override { events_.push_back("save"); }
    void LoadState(StateReader&) override { events_.push_back("load"); }

  private:
    std::vector<std::string>& events_;
};

struct PlugInDeleter {
    void operator()(PlugIn* p) const { p->Destroy(1); }
};
using PlugInPtr = std::unique_ptr<PlugIn, PlugInDeleter>;

// What the next instance's editor factory records into.
std::vector<std::string>* editorEvents = nullptr;

std::unique_ptr<EditorLink> MakeRecordingEditor(PlugIn&) {
    return std::make_unique<RecordingEditor>(*editorEvents);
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
    EXPECT_TRUE(p->coefficientStore.empty());
    EXPECT_GE(p->coefficientStore.capacity(), 128u);
    EXPECT_EQ(p->muteState, 0);
    EXPECT_FALSE(p->started);
    EXPECT_TRUE(p->outputPath.empty());
    ASSERT_NE(p->stagingBuffers.float64.values, nullptr);
    EXPECT_EQ(p->stagingBuffers.float64.count, 128u);
    EXPECT_EQ(p->stagingBuffers.float32.values, nullptr);
    EXPECT_EQ(p->GetEditorWindow(), nullptr);
    p->Start();
    EXPECT_TRUE(p->started);
    p->Stop();
    EXPECT_FALSE(p->started);
}

TEST(PlugInTest, EditorGivesWindowAndTakesRateChanges) {
    std::vector<std::string> events;
    const auto p = MakePlugIn(&events);
    EXPECT_EQ(p->GetEditorWindow(), &events);
    // The dialog's initialisation sets up the exchange; the instance leaves it alone.
    EXPECT_EQ(p->stagingBuffers.float64.values, nullptr);
    RecordingHost::requests.clear();
    for (const std::int32_t selector : {0, 2, -1, 1}) {
        p->SetHostValue(44100, selector);
    }
    EXPECT_EQ(events, std::vector<std::string>{"rate 44100"});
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
    p->PlotResponse(p->coefficientStore.data(), 3);
    EXPECT_EQ(p->coefficientStore, (std::vector<double>{0.25, 0.5, 0.25}));
    const std::vector<HostRequest> expected = {{HostCodeBeginUpdate, 0, 0},
                                               {HostCodeEndUpdate, 0, 0}};
    EXPECT_EQ(RecordingHost::requests, expected);
    EXPECT_EQ(events, std::vector<std::string>{"plot 3"});
}

TEST(PlugInTest, DestroyWithoutDeleteFlagReleasesMembersOnly) {
    alignas(PlugIn) unsigned char storage[sizeof(PlugIn)];
    auto* p = new (storage) PlugIn(&RecordingHost::Serve, 0, 0);
    p->coefficientStore.assign(1000, 1.0);
    p->outputPath = std::string(300, 'p');
    EXPECT_EQ(p->Destroy(0), static_cast<VornEffect*>(p));
}

}  // namespace
}  // namespace zarni::plugin
