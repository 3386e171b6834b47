#include "design/numerics/error_path.h"
#include "design/specified/error_kernel.h"

namespace zarni::design {

ErrorKernel SelectedErrorKernel() {
    switch (SelectedErrorPath()) {
        case ErrorPath::kScalar:
            return ErrorKernelScalar;
        case ErrorPath::kSse2:
            return ErrorKernelSse2;
        case ErrorPath::kAvx2:
            return ErrorKernelAvx2;
        case ErrorPath::kAvx512:
            return ErrorKernelAvx512;
    }
    return ErrorKernelScalar;
}

}  // namespace zarni::design
