/*
 * Turns the selected error path into the matching kernel, returned for the caller to run.
 */
#include "design/dialog_exchange/error_kernel.h"
#include "design/numerics/error_path.h"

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
    // Reached only if the path equals none of the four cases.
    return ErrorKernelScalar;
}

}  // namespace zarni::design
