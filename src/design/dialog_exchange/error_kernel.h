#pragma once

#include <cstdint>

// Kept free of inline functions and templates: the AVX2 and AVX-512 kernels' translation units
// include it, and nothing compiled for them may be shared with code that runs on any CPU.
namespace zarni::design {

// What the error at a grid point reads and writes; the arrays of the workspace.
struct ErrorInputs {
    const double* gridCos;
    const double* desired;  // null: error receives the amplitude
    const double* weight;
    const double* nodeCos;
    const double* baryWeight;
    const double* nodeValue;
    double* error;
    std::int32_t r;
};

// error[i] = (desired[i] - amplitude at gridCos[i]) * weight[i] for i = begin ... end - 1 in the
// arithmetic of AmplitudeAtCosine, one point per lane. Returns the first index whose denominator
// is exactly 0, having written every point before it and none after, or end. With desired null
// it writes the amplitude itself; error may then be gridCos, each point read before it is written.
using ErrorKernel = std::int32_t (*)(const ErrorInputs& in, std::int32_t begin, std::int32_t end);

std::int32_t ErrorKernelScalar(const ErrorInputs& in, std::int32_t begin, std::int32_t end);
std::int32_t ErrorKernelSse2(const ErrorInputs& in, std::int32_t begin, std::int32_t end);
// Only on a CPU and system with AVX2 (ErrorPathSupported).
std::int32_t ErrorKernelAvx2(const ErrorInputs& in, std::int32_t begin, std::int32_t end);
// Only on a CPU and system with AVX-512F and AVX2; the last points go to the AVX2 kernel.
std::int32_t ErrorKernelAvx512(const ErrorInputs& in, std::int32_t begin, std::int32_t end);

// The kernel of the selected error path (numerics/error_path.h), forced paths included.
ErrorKernel SelectedErrorKernel();

}  // namespace zarni::design
