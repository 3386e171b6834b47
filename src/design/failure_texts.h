#pragma once

namespace zarni::design {

// The fixed texts by which a design fails. The dialog shows them as they are.
inline constexpr char kInvalidEdgesText[] = "INVALID ENTRY !! ";  // edges refused before a run
inline constexpr char kZeroWidthBandText[] = "R Error!";
inline constexpr char kInvalidEntryText[] = "Invalid Entry!";
inline constexpr char kOutOfBoundText[] = "Out of bound";
inline constexpr char kOutOfMemoryText[] = "Out of memory";
inline constexpr char kGridBuilderText[] = "CDG Error";
inline constexpr char kAmplitudeText[] = "CA Error";
inline constexpr char kErrorEvaluationText[] = "CE Error";
inline constexpr char kExtremalSearchText[] = "S Error";
inline constexpr char kOtherFailureText[] = "Error!";
// Beyond the dialog's engine: desired values and weights whose weighted products leave the range
// of a double, and taps that are no design (all 0, not numbers, or worse than taps that are all 0).
inline constexpr char kProductRangeText[] = "W x D too large";
inline constexpr char kNoUsableTapsText[] = "No usable taps";

// The status texts of a finished design.
inline constexpr char kLevelText[] = "OK..";
inline constexpr char kMayBeBadText[] = "Results may be bad.";
// A stop request ended the loop: the taps are those of its last iteration.
inline constexpr char kStoppedText[] = "Stopped..";

}  // namespace zarni::design
