#include "platform/whole_file.h"

namespace zarni::platform {

std::string WriteFaultText(const WriteResult& result) {
    switch (result.fault) {
        case WriteFault::kNone:
            return "written";
        case WriteFault::kNoSpace:
            return "no space left on the device";
        case WriteFault::kPermission:
            return "permission denied";
        case WriteFault::kNoFolder:
            return "no such folder";
        case WriteFault::kReadOnly:
            return "read-only file system";
        case WriteFault::kIsFolder:
            return "it is a folder";
        case WriteFault::kTooLarge:
            return "the file would be larger than the system allows";
        case WriteFault::kOther:
            break;
    }
    return "the system refused it (error " + std::to_string(result.systemCode) + ")";
}

}  // namespace zarni::platform
