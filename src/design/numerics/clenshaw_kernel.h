#pragma once

#include <cstddef>

// Kept free of inline functions and templates: the AVX2 kernel's translation unit includes it,
// and nothing compiled for it may be shared with code that runs on any CPU.
namespace zarni::design {

// Points one call of an amplitude kernel takes side by side: as many recurrences in flight as
// the AVX2 registers hold.
inline constexpr std::size_t kAmplitudePoints = 24;

// The factor Q(f) of a case's amplitude.
enum class AmplitudeFactor {
    kOne,       // symmetric, odd length
    kSinWhole,  // sin(2 pi f): antisymmetric, odd length
    kCosHalf,   // cos(pi f): symmetric, even length
    kSinHalf,   // sin(pi f): antisymmetric, even length
};

// The series of finished taps as TapAmplitude keeps it: A(f) = Q(f) ((series[0] + b1 p1) - b2),
// x = cos(2 pi f), p1 = x (firstKind) or (2 x) + firstStep, b1 and b2 as the recurrence leaves
// them; Q(f) 0 where terms is 0.
struct AmplitudeSeries {
    const double* series;
    std::size_t terms;
    bool firstKind;
    double firstStep;
    AmplitudeFactor factor;
};

// The series TapAmplitude keeps in `storage` for `taps` taps (its constructor's), with its case.
AmplitudeSeries AmplitudeSeriesOf(const double* storage, std::size_t taps, bool symmetric);

// out[j] = P(x[j]) = (series[0] + b1 p1) - b2 for kAmplitudePoints points, the reduced amplitude
// without its factor (unused), 0 where terms is 0: each lane has the bits of
// TapAmplitude::Reduced.
using ReducedKernel = void (*)(const AmplitudeSeries& s, const double* x, double* out);

void ReducedScalar(const AmplitudeSeries& s, const double* x, double* out);
// Only on a CPU and system with AVX2 (ErrorPathSupported).
void ReducedAvx2(const AmplitudeSeries& s, const double* x, double* out);

// The reduced kernel of the selected error path, forced paths included.
ReducedKernel SelectedReducedKernel();

// out[j] = A(freq[j]) for kAmplitudePoints points, the cosines and sines CycleSinCosOf's (of f,
// and of f * 0.5 for a half factor): each lane has the bits of TapAmplitude::Evaluate.
using AmplitudeKernel = void (*)(const AmplitudeSeries& s, const double* freq, double* out);

void AmplitudeScalar(const AmplitudeSeries& s, const double* freq, double* out);
// Only on a CPU and system with AVX2 (ErrorPathSupported).
void AmplitudeAvx2(const AmplitudeSeries& s, const double* freq, double* out);

// The amplitude kernel of the selected error path, forced paths included.
AmplitudeKernel SelectedAmplitudeKernel();

}  // namespace zarni::design
