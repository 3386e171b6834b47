#include "plugin/design_result_record.h"

#include <cstring>
#include <limits>

namespace zarni::plugin {
namespace {

// The record is little-endian, as both of the module's platforms are; values go in as their
// bytes in memory order.
static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);

template <typename T>
void Put(DesignResultRecord& record, std::size_t offset, T value) {
    static_assert(sizeof(T) == 4 || sizeof(T) == 8);
    std::memcpy(record.data() + offset, &value, sizeof(T));
}

}  // namespace

design::DesignMethod MethodOfAnswer(std::int32_t answer) {
    using design::DesignMethod;
    const std::int32_t first = kMethodAnswerOffset + static_cast<std::int32_t>(DesignMethod::kAuto);
    const std::int32_t last =
        kMethodAnswerOffset + static_cast<std::int32_t>(DesignMethod::kRobust);
    if (answer < first || answer > last) {
        return DesignMethod::kAuto;
    }
    return static_cast<DesignMethod>(answer - kMethodAnswerOffset);
}

DesignResultRecord EncodeDesignResult(const design::ExchangeResult& result) {
    DesignResultRecord record{};
    Put(record, kResultSizeAt, static_cast<std::int32_t>(kDesignResultBytes));
    Put(record, kResultDesignedAt, std::int32_t{result.designed ? 1 : 0});
    Put(record, kResultIterationsAt, result.iterations);
    Put(record, kResultOutcomeAt, static_cast<std::int32_t>(result.outcome));
    Put(record, kResultDeviationAt, result.deviation);
    Put(record, kResultPathAt, static_cast<std::int32_t>(result.path));
    Put(record, kResultFellBackAt, std::int32_t{result.fellBack ? 1 : 0});
    return record;
}

}  // namespace zarni::plugin
