#pragma once

#include <span>
#include <string>
#include <vector>

#include "analysis/ripple_report.h"

namespace zarni::host {

inline constexpr int kResponseImageWidth = 1200;  // pixels
inline constexpr int kResponseImageHeight = 1000;

struct ImageBand {
    double lowerHz = 0;
    double upperHz = 0;
    double desired = 0;  // amplitude; 0 makes a stop band
};

// What the image shows: the magnitude response of taps, the bands and their targets as a mask,
// each pass band once more in a zoomed panel below the main plot, and at the bottom the group
// delay over frequency and the impulse response.
struct ResponseImageInput {
    std::span<const double> taps;
    double sampleRate = 0;                           // Hz, > 0
    std::vector<ImageBand> bands;                    // as designed
    const analysis::RippleReport* report = nullptr;  // achieved figures, one band per ImageBand
    // Optional figures, one per band (allowed ripple or required attenuation in dB): when given
    // the mask shows what was asked, otherwise what the report achieved.
    std::vector<double> figuresDb;
    std::string title;
    int width = kResponseImageWidth;
    int height = kResponseImageHeight;
};

struct Rgb {
    double r, g, b;  // 0 to 1
};

inline constexpr Rgb kCurveColour{0.05, 0.25, 0.75};
inline constexpr Rgb kMaskColour{1.0, 0.82, 0.82};
inline constexpr Rgb kTargetColour{0.1, 0.55, 0.1};
inline constexpr Rgb kPassTint{0.86, 0.95, 0.86};  // a pass band's tolerance in the main plot

// One set of axes on the image: pixels (left, top, width, height) and the values they span.
struct PlotFrame {
    double left = 0, top = 0, width = 0, height = 0;  // pixels
    double xMin = 0, xMax = 0;                        // Hz (the impulse response: tap index)
    double yMin = 0, yMax = 0;                        // dB (group delay: samples; taps: value)

    double X(double hz) const { return left + (hz - xMin) / (xMax - xMin) * width; }
    double Y(double db) const { return top + (yMax - db) / (yMax - yMin) * height; }
    // Y, held on the frame's edge for values outside it (NaN on the lower edge).
    double YInside(double db) const { return db >= yMax ? top : db >= yMin ? Y(db) : top + height; }
};

// The forbidden region of one band: gains above upperDb, and for a pass band below lowerDb.
struct BandMask {
    double lowerHz = 0, upperHz = 0;
    bool passBand = false;
    double upperDb = 0;
    double lowerDb = 0;   // pass bands only
    double targetDb = 0;  // 20 log10 desired, pass bands only
};

struct ResponseImageLayout {
    PlotFrame main;
    std::vector<PlotFrame> insets;  // one per pass band, in band order
    std::vector<int> insetBands;    // the band index of each inset
    std::vector<BandMask> masks;    // one per band
    PlotFrame delay;                // group delay in samples over frequency
    PlotFrame impulse;              // the taps over their index
};

// Where everything goes; empty masks and frames when the input cannot be drawn (see
// WriteResponseImage).
ResponseImageLayout LayOutResponseImage(const ResponseImageInput& input);

// Draws the image to path, PNG or SVG after the path's ending (".png", ".svg"); the SVG holds its
// texts as text elements, which converters and browsers show and search. False with the
// reason in error for no taps, a sample rate that is not positive, no bands, a report whose
// bands do not match, figures that do not match, a size outside 200 × 150 to 8000 × 8000, an
// unknown ending, or a file that cannot be written (the system's reason, as WriteFaultText puts
// it). The file is replaced whole, as WriteWholeFile does.
bool WriteResponseImage(const ResponseImageInput& input, const std::string& path,
                        std::string& error);

}  // namespace zarni::host
