#pragma once

#include <string>

namespace zarni::analysis {

// Says why a figure is not given, where the caller asked: `refusal` may be null. Always false.
inline bool Refuse(std::string* refusal, const char* text) {
    if (refusal != nullptr) {
        *refusal = text;
    }
    return false;
}

}  // namespace zarni::analysis
