#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "module_fixture.h"

namespace zarni::host {
namespace {

TEST_F(ModuleTest, SavedStateIsAnOrderedByteStore) {
    const std::uint8_t first[] = {1, 2, 3};
    const std::uint8_t second[] = {4, 5, 6, 7, 8};
    EXPECT_EQ(host->Serve(nullptr, kCodeWriteState, 3, Word(first)), 3);
    EXPECT_EQ(host->Serve(nullptr, kCodeWriteState, 5, Word(second)), 5);
    EXPECT_EQ(host->savedState, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    struct Read {
        std::int32_t count;
        std::int32_t copied;
        std::vector<std::uint8_t> bytes;
    };
    const Read reads[] = {
        {2, 2, {1, 2}}, {4, 4, {3, 4, 5, 6}}, {5, 2, {7, 8, 0, 0, 0}}, {3, 0, {0, 0, 0}}};
    for (const Read& read : reads) {
        std::vector<std::uint8_t> area(static_cast<std::size_t>(read.count), 0xFF);
        EXPECT_EQ(host->Serve(nullptr, kCodeReadState, read.count, Word(area.data())), read.copied);
        EXPECT_EQ(area, read.bytes);
    }

    // A host that never saved anything reads zeros.
    std::string error;
    const auto fresh = Host::Load(ZARNI_MODULE_PATH, error);
    ASSERT_NE(fresh, nullptr) << error;
    std::vector<std::uint8_t> area(8, 0xFF);
    EXPECT_EQ(fresh->Serve(nullptr, kCodeReadState, 8, Word(area.data())), 0);
    EXPECT_EQ(area, std::vector<std::uint8_t>(8, 0));
}

TEST_F(ModuleTest, LogsPinAnnouncementsWithTheirRecords) {
    PinRecord pin;
    pin.flags = 0x2040;
    pin.length = 100;
    pin.capacity = 100;
    host->Serve(nullptr, kCodeSetInputPin, 0, Word(&pin));
    pin.flags = 0x2;
    host->Serve(nullptr, kCodeSetOutputPin, 1, Word(&pin));
    const auto log = host->Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_TRUE(log[0].hasPin);
    EXPECT_EQ(log[0].pin.flags, 0x2040);
    EXPECT_EQ(log[0].pin.length, 100);
    EXPECT_EQ(log[1].code, kCodeSetOutputPin);
    EXPECT_EQ(log[1].a, 1);
    EXPECT_EQ(log[1].pin.flags, 0x2);
}

TEST_F(ModuleTest, ReportsPinZeroAndCounts) {
    host->pinZero.flags = 0x2040;
    host->pinZero.length = 77;
    host->inputCount = 2;
    PinRecord pin;
    host->Serve(nullptr, kCodeGetPin, 0, Word(&pin));
    EXPECT_EQ(pin.flags, 0x2040);
    EXPECT_EQ(pin.length, 77);
    EXPECT_EQ(host->Serve(nullptr, kCodeInputCount, 0, 0), 2);
    EXPECT_EQ(host->Serve(nullptr, kCodeQuery, 1, 1), 44100);
}

TEST_F(ModuleTest, ProcessInsideTheUpdateBracketIsAFault) {
    const auto instance = host->Create();
    PinRecord pin;
    host->Serve(instance->Raw(), kCodeBeginUpdate, 0, 0);
    instance->Process(pin);
    ASSERT_EQ(host->Faults().size(), 1u);
    host->Serve(instance->Raw(), kCodeEndUpdate, 0, 0);
    instance->ProcessOnThread(pin);
    EXPECT_EQ(host->Faults().size(), 1u);
    // Through the raw table as well.
    PinRecord* outputs[] = {&pin};
    host->Serve(instance->Raw(), kCodeBeginUpdate, 0, 0);
    instance->Call(Slot::Process, {0, Word(outputs), 0});
    host->Serve(instance->Raw(), kCodeEndUpdate, 0, 0);
    instance->Call(Slot::Process, {0, Word(outputs), 0});
    EXPECT_EQ(host->Faults().size(), 2u);
    instance->Destroy();
    host.reset();  // the fault was the point
}

// The design channel: a host of the plain interface answers 0 and keeps nothing; one that knows
// it answers 1 + the method and keeps the last record and file failure of each instance.
TEST_F(ModuleTest, DesignChannelAnswersTheMethodAndKeepsTheLastRecord) {
    int first = 0;
    int second = 0;
    DesignResultRecord record;
    record.size = sizeof(record);
    record.designed = 1;
    record.iterations = 7;
    record.deviation = 0.125;
    record.path = kPathRobust;
    record.fellBack = 1;

    EXPECT_EQ(host->Serve(&first, kCodeDesignMethod, 0, 0), 0);
    host->Serve(&first, kCodeDesignResult, sizeof(record), Word(&record));
    host->Serve(&first, kCodeFileFailure, 1, 28);
    EXPECT_FALSE(host->LastDesignResult(&first).has_value());
    EXPECT_FALSE(host->LastFileFailure(&first).has_value());

    host->knowsDesignChannel = true;
    struct Answer {
        std::int32_t method;
        std::int32_t answer;
    };
    for (const Answer& a :
         {Answer{kMethodAuto, 1}, Answer{kMethodSpecified, 2}, Answer{kMethodRobust, 3}}) {
        host->designMethod = a.method;
        EXPECT_EQ(host->Serve(&first, kCodeDesignMethod, 0, 0), a.answer);
    }
    host->Serve(&first, kCodeDesignResult, sizeof(record), Word(&record));
    record.iterations = 9;
    host->Serve(&first, kCodeDesignResult, sizeof(record), Word(&record));
    // A record shorter than its size is not taken.
    host->Serve(&second, kCodeDesignResult, sizeof(record) - 1, Word(&record));
    const auto kept = host->LastDesignResult(&first);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->iterations, 9);
    EXPECT_EQ(kept->deviation, 0.125);
    EXPECT_EQ(kept->path, kPathRobust);
    EXPECT_EQ(kept->fellBack, 1);
    EXPECT_FALSE(host->LastDesignResult(&second).has_value());
    // The reason a coefficient file was not written, kept beside the record.
    host->Serve(&first, kCodeFileFailure, static_cast<std::int32_t>(platform::WriteFault::kNoSpace),
                28);
    const auto failure = host->LastFileFailure(&first);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->fault, platform::WriteFault::kNoSpace);
    EXPECT_EQ(failure->systemCode, 28);
    EXPECT_FALSE(host->LastFileFailure(&second).has_value());
    host->ForgetDesignResult(&first);
    EXPECT_FALSE(host->LastDesignResult(&first).has_value());
    EXPECT_FALSE(host->LastFileFailure(&first).has_value());
}

}  // namespace
}  // namespace zarni::host
