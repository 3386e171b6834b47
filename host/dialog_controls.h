#pragma once

#include <cstdint>

namespace zarni::host {

// The controls of the module's dialog, as a person finds them.
inline constexpr std::int32_t kLengthModeList = 6000;
inline constexpr std::int32_t kPathBox = 6005;
inline constexpr std::int32_t kLengthField = 6006;
inline constexpr std::int32_t kOrderField = 6007;
inline constexpr std::int32_t kFilterTypeField = 6009;
inline constexpr std::int32_t kBandsField = 6010;
inline constexpr std::int32_t kGridDensityField = 6011;
inline constexpr std::int32_t kUpdateButton = 6013;
inline constexpr std::int32_t kStatusText = 6030;
inline constexpr std::int32_t kRunStateText = 6031;
inline constexpr std::int32_t kSetPathButton = 6033;
inline constexpr std::int32_t kProgressText = 6035;
inline constexpr std::int32_t kWriteFileBox = 6037;
inline constexpr std::int32_t kFftButton = 6038;
inline constexpr std::int32_t kPlotWindow = 123456;
inline constexpr std::int32_t kEdgeFields[10] = {6012, 6014, 6015, 6016, 6017,
                                                 6018, 6019, 6020, 6029, 6032};
inline constexpr std::int32_t kDesiredFields[5] = {6021, 6022, 6023, 6024, 6034};
inline constexpr std::int32_t kWeightFields[5] = {6025, 6026, 6027, 6028, 6036};

inline constexpr char kFinishedText[] = "OK..";
inline constexpr char kMayBeBadText[] = "Results may be bad.";
inline constexpr char kStoppedText[] = "Stopped..";
inline constexpr char kNoUsableTapsText[] = "No usable taps";

}  // namespace zarni::host
