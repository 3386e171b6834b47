// The constants of the steps path of cos and sin (sincos.cpp), shared with the kernels that run
// the same path on several lanes: every lane takes the scalar path's operations on them.
#pragma once

namespace zarni::design::sincos_steps {

constexpr double kRoundShift = 0x1.8p52;  // adding and subtracting it rounds to an integer
constexpr double kStepsLimit = 0x1p19;
constexpr double kHeadShift = 0x1.8p17;  // adding and subtracting it rounds to a multiple of 2^-35
constexpr double kRelativeError = 0x1p-66;
constexpr double kRoundingSlack = 0x1p-70;
constexpr double kInvStep = 0x1.45f306dc9c883p+8;  // 1024/pi
constexpr double kStep1 = 0x1.921fb6p-9;           // pi/1024 = kStep1 + ... + kStep4 (Q1 ... Q4)
constexpr double kStep2 = -0x1.777a5cp-34;
constexpr double kStep3 = -0x1.ee59dap-59;
constexpr double kStep4 = 0x1.98a2e03707345p-86;
constexpr double kStepReductionError = 0x1p-100;
constexpr double kShortStepsLimit = 6.0;           // m below 2^11
constexpr double kShortStep1 = 0x1.921fb54443p-9;  // pi/1024 = R1 + R2 + d, R1 of 41 bits
constexpr double kShortStep2 = -0x1.73dcb3b399d74p-52;
constexpr double kShortReductionPerStep = 0x1p-102;  // times m
constexpr double kSinIsArgument = 0x1p-26;           // below it sin x rounds to x
constexpr double kCosIsOne = 0x1p-27;                // below it cos x rounds to 1
// Steps of pi/1024 in a quarter turn, and its bits.
constexpr int kStepsPerQuarter = 512;
constexpr int kStepBits = 9;

}  // namespace zarni::design::sincos_steps
