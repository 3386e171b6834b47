/*
 * Draws a filter's taps as one picture, PNG or SVG: the gain over frequency with each band's
 * limits, a zoomed panel for each pass band, the group delay and the taps themselves.
 * WriteResponseImage checks the input, has LayOutResponseImage turn it into band masks and plot
 * frames, and then paints frame after frame. Each frame carries the mapping from data units to
 * pixels, so the drawing functions take their positions from it. Later drawing covers earlier
 * drawing, so the order of the calls matters. Cairo's bytes collect in memory and reach the disk
 * in one write at the end.
 */
#include "response_image.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "analysis/figures.h"
#include "analysis/frequency_response.h"
#include "design/numerics/math_constants.h"
#include "design/numerics/sincos.h"
#include "design/sample_rate_units.h"
#include "platform/whole_file.h"

namespace zarni::host {

namespace {

// Refusal checks these three limits but spells their values out in its message, so a change here
// needs the same change there.
constexpr int kSmallestWidth = 200;
constexpr int kSmallestHeight = 150;
constexpr int kLargestSide = 8000;

// Page layout, in pixels.
constexpr double kTitleBand = 44;
constexpr double kLeftMargin = 80;
constexpr double kRightMargin = 30;
constexpr double kBottomMargin = 48;
constexpr double kInsetGap = 70;               // between neighbouring insets and lower panels
constexpr double kMainShareWithInsets = 0.42;  // of the height, down to the main plot's bottom
constexpr double kMainShareAlone = 0.62;       // the same without pass bands to zoom
constexpr double kInsetShare = 0.68;           // of the height, down to the insets' bottom
constexpr double kInsetHeadroom = 80;          // main plot's axis labels and the inset's title
constexpr double kLowerHeadroom = 70;          // the insets' axis labels and the panels' titles

// Level ranges, in dB.
constexpr double kHeadroomDb = 5;
constexpr double kTickDb = 10;
constexpr double kStopFootroomDb = 30;
constexpr double kSpanWithoutStopBandDb = 100;
constexpr double kSmallestSpanDb = 20;
// Bounds the main plot's lower end, so that an extremely deep stop band does not squeeze the rest
// of the curve into the top of the frame.
constexpr double kLowestShownDb = -300;
constexpr double kInsetPadShare = 0.25;
// Keeps an inset's level range from being empty when its highest and lowest level coincide;
// NiceStep takes the logarithm of that range.
constexpr double kSmallestInsetPadDb = 1e-6;
constexpr double kDeepestInsetSpanDb = 60;

// Curve sampling.
constexpr int kSamplesPerPixel = 2;
constexpr int kInsetSamples = 800;
constexpr double kCurveWidth = 1.6;
constexpr double kDashOn = 6;  // pixels of the target line's dashes
constexpr double kDashOff = 4;
// A line one pixel wide centred on 100.5 covers exactly row 100; centred on 100 it would be
// smeared over rows 99 and 100.
constexpr double kPixelCentre = 0.5;  // a one-pixel line on a pixel row

constexpr double kQuarterTurn = 1.5707963267948966;  // radians, for the vertical axis title
constexpr double kTitleFontSize = 18;
constexpr double kLabelFontSize = 12;
constexpr int kTargetTicks = 10;
constexpr double kLabelGap = 6;  // pixels between an axis and its labels

constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGridColour{0.86, 0.86, 0.86};
constexpr Rgb kMaskEdgeColour{0.8, 0.3, 0.3};
constexpr double kStemDot = 2.0;      // pixels, radius of an impulse response stem's head
constexpr int kDelaySamples = 1200;   // frequencies the group delay is drawn at
constexpr double kDelayFloor = 1e-9;  // below this |H| the group delay is not drawn
constexpr double kImpulseHeadroom = 1.15;

// The image's texts: drawn by cairo into a PNG; in an SVG kept as text elements, which cairo's
// SVG surface would otherwise turn into glyph outlines.
struct Label {
    // The labels below are built by position, as text, x, y, alignX, alignY, size, bold, vertical,
    // so reordering the fields would silently change them.
    std::string text;
    double x = 0, y = 0;
    double alignX = 0, alignY = 0;  // 0 start, 0.5 middle, 1 end of the text at (x, y)
    double size = 0;
    bool bold = false;
    bool vertical = false;  // read from bottom to top
};

// Takes labels in one of two modes, fixed at construction: drawn at once through cr, or kept until
// Svg turns them into markup. The context is borrowed, and must be alive at every Add that draws.
class Texts {
  public:
    Texts(cairo_t* cr, bool keep) : cr_(cr), keep_(keep) {}

    void Add(const Label& label) {
        if (keep_) {
            labels_.push_back(label);
            return;
        }
        cairo_save(cr_);
        cairo_select_font_face(cr_, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                               label.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr_, label.size);
        // Moving the origin to the label's point before turning makes the text rotate about that
        // point, and the alignment below then works along the reading direction.
        cairo_translate(cr_, label.x, label.y);
        if (label.vertical) {
            cairo_rotate(cr_, -kQuarterTurn);
        }
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, label.text.c_str(), &extents);
        // The bearings are the offset from cairo's pen position to the ink, so subtracting them
        // aligns the visible glyphs. With a bearing of 2, a width of 40 and alignX 0.5 the pen
        // starts at -22 and the ink runs from -20 to 20.
        cairo_move_to(cr_, -extents.x_bearing - label.alignX * extents.width,
                      -extents.y_bearing - label.alignY * extents.height);
        cairo_show_text(cr_, label.text.c_str());
        cairo_restore(cr_);
    }

    // The kept labels as SVG text elements.
    std::string Svg() const {
        std::string svg;
        for (const Label& label : labels_) {
            // Only the alignments 0, 0.5 and 1 have an SVG counterpart; the limits at 0.25 and
            // 0.75 send any other value to the nearest of them.
            const char* anchor = label.alignX < 0.25   ? "start"
                                 : label.alignX > 0.75 ? "end"
                                                       : "middle";
            const char* baseline = label.alignY < 0.25   ? "hanging"
                                   : label.alignY > 0.75 ? "alphabetic"
                                                         : "central";
            char head[320];
            std::snprintf(head, sizeof(head),
                          "<text x=\"%.2f\" y=\"%.2f\" font-family=\"sans-serif\" "
                          "font-size=\"%g\" text-anchor=\"%s\" dominant-baseline=\"%s\"%s",
                          label.x, label.y, label.size, anchor, baseline,
                          label.bold ? " font-weight=\"bold\"" : "");
            svg += head;
            if (label.vertical) {
                char turn[96];
                // The same quarter turn anticlockwise as in Add, in degrees and about the label's
                // own point, so both formats place vertical text alike.
                std::snprintf(turn, sizeof(turn), " transform=\"rotate(-90 %.2f %.2f)\"", label.x,
                              label.y);
                svg += turn;
            }
            svg += ">";
            // These three characters are the ones that could be read as markup inside an element's
            // text; quotes need no escape there. Working byte by byte leaves UTF-8 sequences
            // whole, since their bytes never equal an ASCII character.
            for (const char c : label.text) {
                svg += c == '<'   ? "&lt;"
                       : c == '>' ? "&gt;"
                       : c == '&' ? "&amp;"
                                  : std::string(1, c);
            }
            svg += "</text>\n";
        }
        return svg;
    }

  private:
    cairo_t* cr_;
    bool keep_;
    std::vector<Label> labels_;
};

void SetColour(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// 1, 2 or 5 times a power of ten, near span ÷ target.
double NiceStep(double span, int target) {
    // The span must be positive. A span of 22050 with 10 ticks gives raw 2205, power 1000 and
    // scaled 2.205, hence a step of 2000 and 12 ticks from 0 to 22000; the target is approached,
    // not met exactly.
    const double raw = span / target;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double scaled = raw / power;
    const double nice = scaled < 1.5 ? 1 : scaled < 3.5 ? 2 : scaled < 7.5 ? 5 : 10;
    return nice * power;
}

// Returns the reason the input cannot be drawn, or an empty string when it can. The layout and the
// drawing index bands, report and figures with one common index, and rely on the size checks made
// here.
std::string Refusal(const ResponseImageInput& input) {
    if (input.taps.empty()) {
        return "no taps to draw";
    }
    // Written as a negated condition, like the checks further down, so that a NaN fails it too.
    if (!(std::isfinite(input.sampleRate) && input.sampleRate > 0)) {
        return "the sample rate is not a positive number";
    }
    if (input.bands.empty()) {
        return "no bands to draw";
    }
    if (input.report == nullptr || input.report->bands.size() != input.bands.size()) {
        return "the report does not match the bands";
    }
    // Figures are optional: an empty list passes, and Masks then takes the limits from what the
    // filter achieved.
    if (!input.figuresDb.empty() && input.figuresDb.size() != input.bands.size()) {
        return "the figures do not match the bands";
    }
    if (input.width < kSmallestWidth || input.height < kSmallestHeight ||
        input.width > kLargestSide || input.height > kLargestSide) {
        return "the image size lies outside 200 x 150 to 8000 x 8000";
    }
    for (const analysis::BandReport& band : input.report->bands) {
        if (!(std::isfinite(band.largestGainDb) && std::isfinite(band.smallestGainDb) &&
              std::isfinite(band.largestDeviation))) {
            return "the report holds a figure that is not finite";
        }
    }
    for (const double figure : input.figuresDb) {
        if (!(std::isfinite(figure) && figure > 0)) {
            return "a figure is not a positive number of dB";
        }
    }
    for (const ImageBand& band : input.bands) {
        // Equal edges are accepted, so a band may be a single frequency; the layout widens the
        // inset of such a band. The upper limit needs the sample rate checked above.
        if (!(band.lowerHz >= 0 && band.lowerHz <= band.upperHz &&
              band.upperHz <= design::HalfRateHertz(input.sampleRate) &&
              std::isfinite(band.desired))) {
            return "a band lies outside 0 to half the sample rate";
        }
    }
    return {};
}

// Gives one mask per band, in the bands' order, so a mask's index is also the index into the
// report and the input. The input must have passed Refusal.
std::vector<BandMask> Masks(const ResponseImageInput& input) {
    std::vector<BandMask> masks;
    for (std::size_t b = 0; b < input.bands.size(); ++b) {
        const ImageBand& band = input.bands[b];
        const analysis::BandReport& achieved = input.report->bands[b];
        const bool required = !input.figuresDb.empty();
        BandMask mask;
        mask.lowerHz = band.lowerHz;
        mask.upperHz = band.upperHz;
        // A desired value of exactly 0 makes a stop band; any other value, negative ones included,
        // makes a pass band, whose level is the absolute value.
        mask.passBand = band.desired != 0;
        if (mask.passBand) {
            const double level = std::fabs(band.desired);
            // The required deviation is scaled by the band's level, while the achieved one is used
            // as reported. A relative deviation of 0.1 at level 2 becomes 0.2, so the edges lie at
            // 2.2 and 1.8 before they are turned into dB.
            const double deviation = required ? analysis::PassDeviation(input.figuresDb[b]) * level
                                              : achieved.largestDeviation;
            mask.targetDb = analysis::GainDb(level);
            mask.upperDb = analysis::GainDb(level + deviation);
            // Once the deviation reaches the level, the lower edge would be 0 or negative and have
            // no value in dB, so the floor stands in for it.
            mask.lowerDb =
                level > deviation ? analysis::GainDb(level - deviation) : analysis::kGainFloorDb;
        } else {
            // A stop band has only an upper limit: a figure of 60 puts it at -60 dB. DrawFrame
            // uses the target and lower limit of pass bands only.
            mask.upperDb = required ? -input.figuresDb[b] : achieved.largestGainDb;
        }
        masks.push_back(mask);
    }
    return masks;
}

std::string Number(double value) {
    char text[32];
    // Values next to 0 print as plain 0. That covers ticks where repeated adding misses 0 by a
    // rounding error, and the negative zero std::ceil returns for a start such as -0.02, which %g
    // would print as "-0".
    std::snprintf(text, sizeof(text), "%g", std::fabs(value) < 1e-9 ? 0.0 : value);
    return text;
}

// The grid of a frame at steps of 1, 2 or 5 times a power of ten.
void DrawGrid(cairo_t* cr, const PlotFrame& frame, int xTicks, int yTicks) {
    const double top = frame.Y(frame.yMax);
    const double bottom = frame.Y(frame.yMin);
    cairo_set_line_width(cr, 1);
    SetColour(cr, kGridColour);
    const double xStep = NiceStep(frame.xMax - frame.xMin, xTicks);
    // Starts at the first multiple of the step inside the frame: from 950 with a step of 200 that
    // is 1000. DrawAxes repeats this calculation for its labels, so both need the same tick counts
    // for the labels to meet the grid lines.
    for (double x = std::ceil(frame.xMin / xStep) * xStep; x <= frame.xMax; x += xStep) {
        cairo_move_to(cr, std::round(frame.X(x)) + kPixelCentre, top);
        cairo_line_to(cr, std::round(frame.X(x)) + kPixelCentre, bottom);
    }
    const double yStep = NiceStep(frame.yMax - frame.yMin, yTicks);
    for (double y = std::ceil(frame.yMin / yStep) * yStep; y <= frame.yMax; y += yStep) {
        cairo_move_to(cr, frame.left, std::round(frame.Y(y)) + kPixelCentre);
        cairo_line_to(cr, frame.left + frame.width, std::round(frame.Y(y)) + kPixelCentre);
    }
    cairo_stroke(cr);
}

// The frame's border and its tick labels, with the unit of each axis.
void DrawAxes(cairo_t* cr, Texts& texts, const PlotFrame& frame, int xTicks, int yTicks,
              const std::string& xTitle, const std::string& yTitle) {
    SetColour(cr, kBlack);
    cairo_set_line_width(cr, 1);
    // Moving the rectangle in by half a pixel and taking one pixel off its size keeps the border
    // on the frame's outermost pixels: a frame 100 wide at 80 is outlined from 80.5 to 179.5.
    cairo_rectangle(cr, frame.left + kPixelCentre, frame.top + kPixelCentre, frame.width - 1,
                    frame.height - 1);
    cairo_stroke(cr);
    const double bottom = frame.Y(frame.yMin);
    const double xStep = NiceStep(frame.xMax - frame.xMin, xTicks);
    for (double x = std::ceil(frame.xMin / xStep) * xStep; x <= frame.xMax; x += xStep) {
        texts.Add({Number(x), frame.X(x), bottom + kLabelGap, 0.5, 0, kLabelFontSize});
    }
    const double yStep = NiceStep(frame.yMax - frame.yMin, yTicks);
    for (double y = std::ceil(frame.yMin / yStep) * yStep; y <= frame.yMax; y += yStep) {
        texts.Add({Number(y), frame.left - kLabelGap, frame.Y(y), 1, 0.5, kLabelFontSize});
    }
    texts.Add({xTitle, frame.left + frame.width / 2, bottom + kLabelGap + 1.6 * kLabelFontSize, 0.5,
               0, kLabelFontSize});
    // 4.5 label heights are 54 pixels, which puts the title's centre 26 pixels from the image's
    // edge for a frame that starts at the left margin of 80 and leaves the space between for the
    // tick labels.
    texts.Add({yTitle, frame.left - 4.5 * kLabelFontSize, frame.top + frame.height / 2, 0.5, 0.5,
               kLabelFontSize, false, true});
}

// The magnitude response with the bands' masks. The zoomed panels shade what lies below a pass
// band's tolerance as well; the main plot, where that is nearly the whole height, tints the
// tolerance instead.
void DrawFrame(cairo_t* cr, const PlotFrame& frame, const std::vector<BandMask>& masks,
               const analysis::FrequencyResponse& response, double sampleRate, int samples,
               int xTicks, int yTicks, bool zoomed) {
    // Saving the state here confines the colour, line width, line join and dash pattern set below
    // to this frame.
    cairo_save(cr);
    SetColour(cr, kWhite);
    cairo_rectangle(cr, frame.left, frame.top, frame.width, frame.height);
    cairo_fill(cr);

    const double top = frame.Y(frame.yMax);
    const double bottom = frame.Y(frame.yMin);
    for (const BandMask& mask : masks) {
        if (mask.upperHz < frame.xMin || mask.lowerHz > frame.xMax) {
            continue;  // another band's, beside this zoomed panel
        }
        const double x0 = frame.X(std::max(mask.lowerHz, frame.xMin));
        const double x1 = frame.X(std::min(mask.upperHz, frame.xMax));
        const double upper = frame.YInside(mask.upperDb);
        const double lower = frame.YInside(mask.lowerDb);
        SetColour(cr, kMaskColour);
        // Shades what the band forbids above its upper limit. Pixel rows count downwards, so the
        // height is upper - top.
        cairo_rectangle(cr, x0, top, x1 - x0, upper - top);
        if (mask.passBand && zoomed) {
            cairo_rectangle(cr, x0, lower, x1 - x0, bottom - lower);
        }
        cairo_fill(cr);
        if (mask.passBand && !zoomed) {
            SetColour(cr, kPassTint);
            // A tight tolerance would be thinner than a pixel in the main plot, so the tint is at
            // least 3 pixels high, yet never reaches below the frame: with upper at 100 and lower
            // at 100.4 it ends at 103.
            const double low = std::min(std::max(lower, upper + 3), bottom);
            cairo_rectangle(cr, x0, upper, x1 - x0, low - upper);
            cairo_fill(cr);
        }
    }
    DrawGrid(cr, frame, xTicks, yTicks);

    // Limits and targets on pixel rows, so they stay crisp.
    const auto row = [&frame](double db) { return std::round(frame.YInside(db)) + kPixelCentre; };
    // A second pass over the masks, since the grid has to lie above the shading but below the
    // limit lines.
    for (const BandMask& mask : masks) {
        if (mask.upperHz < frame.xMin || mask.lowerHz > frame.xMax) {
            continue;  // another band's, beside this zoomed panel
        }
        const double x0 = frame.X(std::max(mask.lowerHz, frame.xMin));
        const double x1 = frame.X(std::min(mask.upperHz, frame.xMax));
        SetColour(cr, kMaskEdgeColour);
        cairo_move_to(cr, x0, row(mask.upperDb));
        cairo_line_to(cr, x1, row(mask.upperDb));
        if (mask.passBand) {
            cairo_move_to(cr, x0, row(mask.lowerDb));
            cairo_line_to(cr, x1, row(mask.lowerDb));
        }
        cairo_stroke(cr);
        if (mask.passBand) {
            const double dashes[] = {kDashOn, kDashOff};
            cairo_set_dash(cr, dashes, 2, 0);
            SetColour(cr, kTargetColour);
            cairo_move_to(cr, x0, row(mask.targetDb));
            cairo_line_to(cr, x1, row(mask.targetDb));
            cairo_stroke(cr);
            // Back to solid lines; otherwise the next band's limits and the response curve would
            // be dashed as well.
            cairo_set_dash(cr, nullptr, 0, 0);
        }
    }

    // Levels outside the frame are drawn on its edge: the image needs no clipping, which some
    // SVG readers do not follow.
    SetColour(cr, kCurveColour);
    cairo_set_line_width(cr, kCurveWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i <= samples; ++i) {
        const double hz = frame.xMin + (frame.xMax - frame.xMin) * i / samples;
        // The response is asked by frequency as a fraction of the sample rate, so half the rate is
        // 0.5.
        const double y = frame.YInside(response.At(hz / sampleRate).gainDb);
        if (i == 0) {
            cairo_move_to(cr, frame.X(hz), y);
        } else {
            cairo_line_to(cr, frame.X(hz), y);
        }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The group delay -d(arg H)/d(omega) = Re(sum n h[n] z^-n / H), z = e^(j omega), in samples: a
// linear-phase filter's is (N - 1) / 2 wherever |H| is not 0.
void DrawDelay(cairo_t* cr, const PlotFrame& frame, std::span<const double> taps,
               double sampleRate) {
    cairo_save(cr);
    SetColour(cr, kWhite);
    cairo_rectangle(cr, frame.left, frame.top, frame.width, frame.height);
    cairo_fill(cr);
    DrawGrid(cr, frame, kTargetTicks, 4);
    SetColour(cr, kCurveColour);
    cairo_set_line_width(cr, kCurveWidth);
    bool drawing = false;
    for (int i = 0; i <= kDelaySamples; ++i) {
        // Counts from 0 and not from frame.xMin, which fits because the layout starts the delay
        // frame at 0 Hz.
        const double hz = frame.xMax * i / kDelaySamples;
        const double omega = design::kTwoPi * hz / sampleRate;
        // re and im sum up H, dre and dim the same terms weighted by n; the sine is negated
        // because z^-n turns clockwise. For taps 1 and 1 at 0 Hz, re is 2 and dre is 1, so the
        // delay is 1 * 2 / 4 = 0.5 samples, which is (2 - 1) / 2.
        double re = 0, im = 0, dre = 0, dim = 0;
        for (std::size_t n = 0; n < taps.size(); ++n) {
            const double c = design::cos(omega * static_cast<double>(n));
            const double s = -design::sin(omega * static_cast<double>(n));
            re += taps[n] * c;
            im += taps[n] * s;
            dre += static_cast<double>(n) * taps[n] * c;
            dim += static_cast<double>(n) * taps[n] * s;
        }
        const double power = re * re + im * im;
        // Near a zero of H the quotient is meaningless, so the line is interrupted there and the
        // next usable point starts a new piece. Both sides are squares, which saves a root, and
        // the negated test also skips a NaN.
        if (!(power > kDelayFloor * kDelayFloor)) {
            drawing = false;
            continue;
        }
        // On pixel rows: the delay of a linear-phase filter is one level, drawn crisp.
        const double y = std::round(frame.YInside((dre * re + dim * im) / power)) + kPixelCentre;
        if (drawing) {
            cairo_line_to(cr, frame.X(hz), y);
        } else {
            cairo_move_to(cr, frame.X(hz), y);
            drawing = true;
        }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The taps as stems from 0.
void DrawImpulse(cairo_t* cr, const PlotFrame& frame, std::span<const double> taps) {
    cairo_save(cr);
    SetColour(cr, kWhite);
    cairo_rectangle(cr, frame.left, frame.top, frame.width, frame.height);
    cairo_fill(cr);
    DrawGrid(cr, frame, kTargetTicks, 4);
    SetColour(cr, kCurveColour);
    cairo_set_line_width(cr, 1);
    for (std::size_t n = 0; n < taps.size(); ++n) {
        const double x = std::round(frame.X(static_cast<double>(n))) + kPixelCentre;
        cairo_move_to(cr, x, frame.Y(0));
        // Y can be used without limiting it to the frame, because the layout scales the frame to
        // the largest tap plus headroom.
        cairo_line_to(cr, x, frame.Y(taps[n]));
    }
    cairo_stroke(cr);
    // Heads are drawn only while the tap count times 8 pixels stays below the width, so that they
    // do not run together: in a frame 410 wide 50 taps get them, 52 do not.
    if (taps.size() * 4 * kStemDot < frame.width) {
        for (std::size_t n = 0; n < taps.size(); ++n) {
            cairo_arc(cr, frame.X(static_cast<double>(n)), frame.Y(taps[n]), kStemDot, 0,
                      design::kTwoPi);
            // Filling after each arc also clears the path; cairo would otherwise join the next arc
            // to this one by a line.
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

// Where cairo's output goes: the file is written whole once the drawing is complete.
cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

// Puts the text elements before the end of the SVG document cairo wrote.
bool InsertSvgTexts(std::vector<std::uint8_t>& document, const std::string& texts) {
    static constexpr std::string_view kEnd = "</svg>";
    // The last closing tag is the one that ends the document. Text put in front of it comes after
    // all the shapes and is therefore painted on top of them.
    const auto end = std::find_end(document.begin(), document.end(), kEnd.begin(), kEnd.end());
    if (end == document.end()) {
        return false;
    }
    document.insert(end, texts.begin(), texts.end());
    return true;
}

}  // namespace

// For refused input the layout comes back with no masks; accepted input has at least one band and
// so at least one mask. The frames depend only on the input, not on cairo.
ResponseImageLayout LayOutResponseImage(const ResponseImageInput& input) {
    ResponseImageLayout layout;
    if (!Refusal(input).empty()) {
        return layout;
    }
    layout.masks = Masks(input);
    const analysis::RippleReport& report = *input.report;

    // Both start at the infinity that any level replaces; lowestStop staying there tells the code
    // below that no stop band exists.
    double highest = -HUGE_VAL;
    double lowestStop = HUGE_VAL;
    for (std::size_t b = 0; b < layout.masks.size(); ++b) {
        const BandMask& mask = layout.masks[b];
        highest = std::max(highest, report.bands[b].largestGainDb);
        if (mask.passBand) {
            highest = std::max(highest, mask.upperDb);
            layout.insetBands.push_back(static_cast<int>(b));
        } else {
            lowestStop = std::min(lowestStop, mask.upperDb);
        }
    }
    PlotFrame& main = layout.main;
    main.xMin = 0;
    main.xMax = design::HalfRateHertz(input.sampleRate);
    // The limits are rounded outwards to tens. With a highest level of 0.1 dB and a stop limit of
    // -60 dB the plot runs from -90 to 10.
    main.yMax = kTickDb * std::ceil((highest + kHeadroomDb) / kTickDb);
    main.yMin = lowestStop < HUGE_VAL
                    ? kTickDb * std::floor((lowestStop - kStopFootroomDb) / kTickDb)
                    : main.yMax - kSpanWithoutStopBandDb;
    // The smallest span is applied last, so it takes precedence over the lowest shown level.
    main.yMin = std::min(std::max(main.yMin, kLowestShownDb), main.yMax - kSmallestSpanDb);
    main.left = kLeftMargin;
    main.top = kTitleBand;
    main.width = input.width - kLeftMargin - kRightMargin;
    const bool insets = !layout.insetBands.empty();
    const double mainBottom =
        std::round(input.height * (insets ? kMainShareWithInsets : kMainShareAlone));
    main.height = mainBottom - main.top;

    // The vertical layout at a height of 1000: with insets the main plot ends at 420, the insets
    // run from 500 to 680 and the lower panels from 750 to 952. Without insets the main plot ends
    // at 620 and the lower panels start at 700.
    const double insetTop = mainBottom + kInsetHeadroom;
    const double insetBottom = insets ? std::round(input.height * kInsetShare) : mainBottom;
    const double lowerTop = insetBottom + (insets ? kLowerHeadroom : kInsetHeadroom);
    const double lowerWidth = std::round((main.width - kInsetGap) / 2);
    const double middle = (static_cast<double>(input.taps.size()) - 1) / 2;
    PlotFrame& delay = layout.delay;
    delay.left = main.left;
    delay.top = lowerTop;
    delay.width = lowerWidth;
    delay.height = input.height - kBottomMargin - lowerTop;
    delay.xMin = 0;
    delay.xMax = main.xMax;
    delay.yMin = 0;
    // The axis runs from 0 to N - 1, which puts the delay of a linear-phase filter at half height:
    // 51 taps give 0 to 50 with the line at 25. A single tap would leave an empty range, hence the
    // minimum of 1.
    delay.yMax = std::max(2 * middle, 1.0);
    PlotFrame& impulse = layout.impulse;
    // Copies the top, width and height, so the delay frame has to be complete at this point; the
    // position and both ranges are then replaced.
    impulse = delay;
    impulse.left = main.left + main.width - lowerWidth;
    // One free position on either side, so the first and last stems do not fall on the border.
    impulse.xMin = -1;
    impulse.xMax = static_cast<double>(input.taps.size());
    double largestTap = 0;
    for (const double tap : input.taps) {
        largestTap = std::max(largestTap, std::fabs(tap));
    }
    impulse.yMax = largestTap > 0 ? largestTap * kImpulseHeadroom : 1;
    impulse.yMin = -impulse.yMax;
    const double count = static_cast<double>(layout.insetBands.size());
    // With a main plot 890 wide, two pass bands get (890 - 70) / 2 = 410 pixels each. Without pass
    // bands count is 0 and the result goes unused, because the loop does not run.
    const double insetWidth = (main.width - kInsetGap * (count - 1)) / count;
    for (std::size_t i = 0; i < layout.insetBands.size(); ++i) {
        const int b = layout.insetBands[i];
        const BandMask& mask = layout.masks[static_cast<std::size_t>(b)];
        const analysis::BandReport& achieved = report.bands[static_cast<std::size_t>(b)];
        PlotFrame inset;
        inset.left = std::round(main.left + i * (insetWidth + kInsetGap));
        inset.top = insetTop;
        inset.width = std::round(insetWidth);
        inset.height = insetBottom - insetTop;
        inset.xMin = mask.lowerHz;
        // A band of a single frequency is shown 1 Hz wide, as the frame needs a range to map onto
        // its width.
        inset.xMax = mask.upperHz > mask.lowerHz ? mask.upperHz : mask.lowerHz + 1;
        const double high = std::max(mask.upperDb, achieved.largestGainDb);
        // The panel shows both the limits and the achieved extremes, but at most 60 dB below the
        // highest, so that a pass band whose gain falls away stays readable. Levels of 0.1 and
        // -0.1 dB get a pad of 0.05 and an axis from -0.15 to 0.15.
        const double low =
            std::max(std::min(mask.lowerDb, achieved.smallestGainDb), high - kDeepestInsetSpanDb);
        const double pad = std::max((high - low) * kInsetPadShare, kSmallestInsetPadDb);
        inset.yMin = low - pad;
        inset.yMax = high + pad;
        layout.insets.push_back(inset);
    }
    return layout;
}

// Returns false with a reason in error; on success error is left empty. Until the final write
// nothing touches path, so a drawing that fails leaves a file already there as it was.
bool WriteResponseImage(const ResponseImageInput& input, const std::string& path,
                        std::string& error) {
    error = Refusal(input);
    if (!error.empty()) {
        return false;
    }
    const auto endsWith = [&path](const char* ending) {
        // The ending selects the format and is compared by case, so ".PNG" is refused.
        const std::string e = ending;
        return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
    };
    const bool svg = endsWith(".svg");
    if (!svg && !endsWith(".png")) {
        error = "the image file must end in .png or .svg";
        return false;
    }
    const ResponseImageLayout layout = LayOutResponseImage(input);
    const analysis::FrequencyResponse response(input.taps);

    std::string svgTexts;
    // Must be declared before the surface: locals are destroyed in reverse order, and an SVG
    // surface may still pass bytes to Collect while it is being destroyed.
    std::vector<std::uint8_t> file;
    using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
    SurfacePtr surface(
        svg ? cairo_svg_surface_create_for_stream(&Collect, &file, input.width, input.height)
            : cairo_image_surface_create(CAIRO_FORMAT_RGB24, input.width, input.height),
        &cairo_surface_destroy);
    // Cairo reports a failed creation through the status of the surface it returns, not by a null
    // pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error =
            std::string("cairo: ") + cairo_status_to_string(cairo_surface_status(surface.get()));
        return false;
    }
    {
        using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
        // The context lives in its own block so that it is released before the surface is finished
        // or encoded.
        ContextPtr context(cairo_create(surface.get()), &cairo_destroy);
        cairo_t* cr = context.get();
        // A new RGB24 surface starts out black, so the page has to be painted first.
        SetColour(cr, kWhite);
        cairo_paint(cr);
        Texts texts(cr, svg);

        const int samples = static_cast<int>(layout.main.width) * kSamplesPerPixel;
        DrawFrame(cr, layout.main, layout.masks, response, input.sampleRate, samples, kTargetTicks,
                  kTargetTicks, false);
        DrawAxes(cr, texts, layout.main, kTargetTicks, kTargetTicks, "frequency (Hz)", "gain (dB)");
        texts.Add({input.title, input.width / 2.0, kTitleBand / 2, 0.5, 0.5, kTitleFontSize, true});

        for (std::size_t i = 0; i < layout.insets.size(); ++i) {
            const PlotFrame& inset = layout.insets[i];
            const auto b = static_cast<std::size_t>(layout.insetBands[i]);
            // About one tick per 110 pixels, because frequency labels are wide: an inset of 410
            // pixels asks for 3.
            const int insetTicks = std::max(2, static_cast<int>(inset.width / 110));
            DrawFrame(cr, inset, layout.masks, response, input.sampleRate, kInsetSamples,
                      insetTicks, kTargetTicks / 2, true);
            DrawAxes(cr, texts, inset, insetTicks, kTargetTicks / 2, "frequency (Hz)", "gain (dB)");
            char heading[160];
            const analysis::BandReport& achieved = input.report->bands[b];
            char figure[48];
            if (achieved.gainVanishes) {
                std::snprintf(figure, sizeof(figure), "no pass band: the gain falls to 0");
            } else {
                std::snprintf(figure, sizeof(figure), "ripple %.4g dB", achieved.rippleDb);
            }
            // The number counts all bands, stop bands included, so a pass band that follows one
            // stop band is headed "pass band 2".
            std::snprintf(heading, sizeof(heading), "pass band %d: %g - %g Hz, %s",
                          static_cast<int>(b + 1), input.bands[b].lowerHz, input.bands[b].upperHz,
                          figure);
            texts.Add({heading, inset.left + inset.width / 2,
                       inset.top - kLabelGap - kLabelFontSize, 0.5, 0.5, kLabelFontSize});
        }

        DrawDelay(cr, layout.delay, input.taps, input.sampleRate);
        DrawAxes(cr, texts, layout.delay, kTargetTicks, 4, "frequency (Hz)",
                 "group delay (samples)");
        char delayHeading[120];
        std::snprintf(delayHeading, sizeof(delayHeading),
                      "group delay: linear phase, (N - 1) / 2 = %g samples",
                      (static_cast<double>(input.taps.size()) - 1) / 2);
        texts.Add({delayHeading, layout.delay.left + layout.delay.width / 2,
                   layout.delay.top - kLabelGap - kLabelFontSize, 0.5, 0.5, kLabelFontSize});
        DrawImpulse(cr, layout.impulse, input.taps);
        DrawAxes(cr, texts, layout.impulse, kTargetTicks, 4, "tap", "value");
        texts.Add({"impulse response", layout.impulse.left + layout.impulse.width / 2,
                   layout.impulse.top - kLabelGap - kLabelFontSize, 0.5, 0.5, kLabelFontSize});
        // Taken out here because the kept labels end with this block; for a PNG the string is
        // empty, the labels being drawn already.
        svgTexts = texts.Svg();
    }
    if (svg) {
        // Finishing makes cairo write out the rest of the document, including the closing tag
        // InsertSvgTexts looks for, so it has to come before the insertion.
        cairo_surface_finish(surface.get());
    } else if (cairo_surface_write_to_png_stream(surface.get(), &Collect, &file) !=
               CAIRO_STATUS_SUCCESS) {
        error = "cairo could not encode the PNG file";
        return false;
    }
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS ||
        (svg && !InsertSvgTexts(file, svgTexts))) {
        error =
            std::string("cairo: ") + cairo_status_to_string(cairo_surface_status(surface.get()));
        return false;
    }
    const platform::WriteResult written = platform::WriteWholeFile(path, file);
    if (!written) {
        error = platform::WriteFaultText(written);
        return false;
    }
    return true;
}

}  // namespace zarni::host
