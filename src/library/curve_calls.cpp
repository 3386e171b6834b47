#include "library/curve_calls.h"

#include "zarni/zarni.h"

namespace zarni::library {

void CurveCalls::Refuse(const std::string& field, const std::string& rule) {
    if (!refused_ && thrown_ == nullptr) {
        refused_ = true;
        field_ = field;
        rule_ = rule;
    }
}

void CurveCalls::Threw(std::exception_ptr thrown) {
    if (!refused_ && thrown_ == nullptr) {
        thrown_ = std::move(thrown);
    }
}

void CurveCalls::Rethrow() const {
    if (thrown_ != nullptr) {
        std::rethrow_exception(thrown_);
    }
    if (refused_) {
        throw DesignError(field_, rule_);
    }
}

}  // namespace zarni::library
