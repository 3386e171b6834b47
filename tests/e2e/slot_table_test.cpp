#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "module_fixture.h"

namespace zarni::host {
namespace {

struct Sent {
    std::int32_t code;
    std::int32_t a;
    std::intptr_t b;
};

std::vector<std::string> Codes(const std::vector<Request>& log) {
    std::vector<std::string> codes;
    for (const Request& r : log) {
        codes.push_back(std::to_string(r.code) + "(" + std::to_string(r.a) + "," +
                        std::to_string(r.b) + ")");
    }
    return codes;
}

TEST_F(ModuleTest, DescribesItselfAndLeavesTheHostsField) {
    for (const std::int32_t third : {0, -1, 0x12345678}) {
        InfoRecord start;
        for (std::int32_t& field : start.fields) {
            field = 99;
        }
        start.fields[2] = third;
        const ModuleDescription d = host->Describe(start);
        EXPECT_EQ(d.name, "Zarni");
        EXPECT_EQ(std::string(d.nameField, sizeof(d.nameField)),
                  std::string("Zarni\0\0\0\0\0\0\0", 12));
        EXPECT_EQ(d.effectCode, 95);
        const std::int32_t expected[5] = {0, 1, third, 7, 1};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(d.info.fields[i], expected[i]) << "field " << i + 1;
        }
    }
    EXPECT_TRUE(host->Log().empty());
}

TEST_F(ModuleTest, ConstructionAsksForPinCountsAndPlayBufferLength) {
    host->playBufferLength = 300;
    const auto instance = host->Create(7, -9);
    ASSERT_TRUE(*instance);
    EXPECT_EQ(Codes(host->Log()), ConstructionCodes());
    InstanceHeader header;
    std::memcpy(&header, instance->Raw(), sizeof(header));
    EXPECT_EQ(header.callback, Host::CallbackAddress());
    EXPECT_EQ(header.byteFlag, 0);
    EXPECT_EQ(header.hostValueA, 7);
    EXPECT_EQ(header.wordAfterA, 0);
    EXPECT_EQ(header.secondWordAfterA, 0);
    EXPECT_EQ(header.hostValueB, -9);
    EXPECT_EQ(header.wordAfterB, 2);
}

// Every slot without buffers to inspect: its result and exactly the requests it sends.
TEST_F(ModuleTest, EverySlotAnswersAsTheTableSays) {
    struct Row {
        Slot slot;
        std::vector<std::uintptr_t> args;
        std::uint64_t mask;  // width of the result; 0: none
        std::int32_t result;
        std::vector<std::string> codes;
    };
    constexpr std::uint64_t kInt = 0xFFFFFFFF;
    host->inputCount = 5;
    host->outputCount = 6;
    const Row rows[] = {
        {Slot::Start, {}, 0, 0, {}},
        {Slot::Stop, {}, 0, 0, {}},
        {Slot::GetInputCount, {}, kInt, 5, {"129(0,0)"}},
        {Slot::GetOutputCount, {}, kInt, 6, {"130(0,0)"}},
        {Slot::PinQueryIn, {11, 12}, kInt, 5, {"129(0,0)"}},
        {Slot::PinQueryOut, {13, 14}, kInt, 6, {"130(0,0)"}},
        {Slot::NoOp10, {1, 2, 3}, 0, 0, {}},
        {Slot::ZeroQuery11, {1, 2}, kInt, 0, {}},
        // The dialog's handle, checked below.
        {Slot::GetEditorWindow, {}, 0, 0, {}},
        {Slot::ZeroQuery14, {1}, kInt, 0, {}},
        {Slot::TrueQuery15, {1, 2, 3, 4, 5, 6, 7}, kInt, 1, {}},
        {Slot::TrueQuery16, {1, 2}, kInt, 1, {}},
        {Slot::SaveState, {}, 0, 0, {}},
        {Slot::LoadState, {}, 0, 0, {}},
        {Slot::SetHostValue, {48000, 0}, 0, 0, {}},
        {Slot::SetHostValue, {48000, 2}, 0, 0, {}},
        {Slot::NoOp20, {1, 2}, 0, 0, {}},
        {Slot::NoOp21, {1, 2, 3}, 0, 0, {}},
        {Slot::ZeroQuery22, {1, 2, 3}, kInt, 0, {}},
        {Slot::ZeroQuery23, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, kInt, 0, {}},
        {Slot::ZeroQuery24, {1, 2, 3, 4}, kInt, 0, {}},
        {Slot::NoOp25, {}, 0, 0, {}},
    };
    const auto instance = host->Create();
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.slot));
        // With a dialog the state slots stream the saved state; state_test covers them.
        if (row.slot == Slot::SaveState || row.slot == Slot::LoadState) {
            continue;
        }
        host->ClearLog();
        const std::uintptr_t result = instance->Call(row.slot, row.args);
        if (row.mask != 0) {
            EXPECT_EQ(
                static_cast<std::uint64_t>(result) & row.mask,
                static_cast<std::uint64_t>(static_cast<std::uint32_t>(row.result)) & row.mask);
        }
        EXPECT_EQ(Codes(host->Log()), row.codes);
    }
    EXPECT_NE(instance->Call(Slot::GetEditorWindow, {}), 0u);
}

TEST_F(ModuleTest, NamesThroughTheTable) {
    const auto instance = host->Create();
    char name[16];
    std::memset(name, 0x55, sizeof(name));
    instance->Call(Slot::GetName, {Word(name)});
    EXPECT_EQ(std::string(name, 12), std::string("Zarni\0\0\0\0\0\0\0", 12));
    EXPECT_EQ(name[12], 0x55);

    struct PinRow {
        std::int32_t index;
        std::int32_t direction;
        const char* text;  // null: the buffer stays as it was
    };
    const PinRow rows[] = {{0, 0, "In[0]"},    {3, 0, "In[3]"},           {7, 1, "Out[7]"},
                           {-1, 1, "Out[-1]"}, {123456, 0, "In[123456]"}, {0, 2, nullptr},
                           {5, -1, nullptr}};
    for (const PinRow& row : rows) {
        char buffer[32] = "previous";
        const auto result = instance->Call(
            Slot::GetPinName, {static_cast<std::uintptr_t>(row.index),
                               static_cast<std::uintptr_t>(row.direction), Word(buffer)});
        EXPECT_EQ(result & 0xFF, 1u) << row.index << "/" << row.direction;
        EXPECT_STREQ(buffer, row.text != nullptr ? row.text : "previous");
    }
    EXPECT_EQ(host->Log().size(), ConstructionCodes().size());  // construction only
}

TEST_F(ModuleTest, DescribePinAnswersOnlyForOutputs) {
    struct Row {
        std::int32_t index;
        std::int32_t direction;
        std::int32_t playBuffer;
        std::int32_t result;
        bool written;
    };
    const Row rows[] = {{0, 1, 512, 1, true},   {4, 1, 64, 1, true},    {0, 1, 0, 1, true},
                        {0, 0, 512, -1, false}, {0, 2, 512, -1, false}, {1, -1, 512, -1, false}};
    const auto instance = host->Create();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.direction);
        host->playBufferLength = row.playBuffer;
        host->ClearLog();
        PinRecord pin;
        pin.flags = 0x7777;
        pin.length = pin.capacity = -5;
        pin.pinFlag = 9;
        pin.hostBytes[0] = pin.hostBytes[1] = pin.hostBytes[2] = 0xEE;
        const std::int32_t result = instance->CallInt(
            Slot::DescribePin, {static_cast<std::uintptr_t>(row.index),
                                static_cast<std::uintptr_t>(row.direction), Word(&pin)});
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(pin.flags, row.written ? 0x2 : 0x7777);
        EXPECT_EQ(pin.pinFlag, row.written ? 1 : 9);
        EXPECT_EQ(pin.length, row.written ? row.playBuffer : -5);
        EXPECT_EQ(pin.capacity, row.written ? row.playBuffer : -5);
        for (const std::uint8_t hostByte : pin.hostBytes) {
            EXPECT_EQ(hostByte, 0xEE);
        }
        EXPECT_EQ(Codes(host->Log()),
                  row.written ? std::vector<std::string>{"11(0,1)"} : std::vector<std::string>{});
    }
}

// Slots of every argument count, over and over: each removes exactly its arguments.
TEST_F(ModuleTest, StackStaysBalancedOverManyCalls) {
    const auto instance = host->Create();
    char buffer[32];
    PinRecord pin;
    for (int round = 0; round < 5000; ++round) {
        const auto r = static_cast<std::uintptr_t>(round);
        instance->Call(Slot::GetName, {Word(buffer)});
        instance->Call(Slot::Start, {});
        instance->Call(Slot::GetPinName, {r, r % 3, Word(buffer)});
        instance->Call(Slot::PinQueryIn, {r, r});
        instance->Call(Slot::NoOp10, {r, r, r});
        instance->Call(Slot::DescribePin, {r, r % 2, Word(&pin)});
        instance->Call(Slot::ZeroQuery14, {r});
        instance->Call(Slot::TrueQuery15, {r, r, r, r, r, r, r});
        instance->Call(Slot::SetHostValue, {r, 0});
        instance->Call(Slot::ZeroQuery23, {r, r, r, r, r, r, r, r, r, r, r});
        instance->Call(Slot::ZeroQuery24, {r, r, r, r});
        instance->Call(Slot::NoOp25, {});
        instance->Process(pin);
        host->ClearLog();
    }
    EXPECT_TRUE(host->Faults().empty());
}

TEST_F(ModuleTest, ManyInstancesAtOnceComeAndGo) {
    std::vector<std::unique_ptr<Instance>> instances;
    for (int i = 0; i < kInstancesAtOnce; ++i) {
        instances.push_back(host->Create(i, i));
        ASSERT_TRUE(*instances.back());
    }
    for (auto& instance : instances) {
        instance->Destroy();
    }
    EXPECT_EQ(host->Log().size(), ConstructionCodes().size() * kInstancesAtOnce);
}

}  // namespace
}  // namespace zarni::host
