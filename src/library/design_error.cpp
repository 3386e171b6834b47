#include "zarni/zarni.h"

namespace zarni {

DesignError::DesignError(const std::string& field, const std::string& rule)
    : std::invalid_argument(field + ": " + rule), field_(field), rule_(rule) {}

}  // namespace zarni
