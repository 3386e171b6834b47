#include "response_image.h"

#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "analysis/figures.h"
#include "analysis/frequency_response.h"

namespace zarni::host {

namespace {

constexpr int kSmallestWidth = 200;
constexpr int kSmallestHeight = 150;
constexpr int kLargestSide = 8000;

// Page layout, in pixels.
constexpr double kTitleBand = 44;
constexpr double kLeftMargin = 80;
constexpr double kRightMargin = 30;
constexpr double kBottomMargin = 48;
constexpr double kInsetGap = 70;               // between neighbouring insets
constexpr double kMainShareWithInsets = 0.56;  // of the height, down to the main plot's bottom
constexpr double kInsetHeadroom = 80;          // main plot's axis labels and the inset's title

// Level ranges, in dB.
constexpr double kHeadroomDb = 5;
constexpr double kTickDb = 10;
constexpr double kStopFootroomDb = 30;
constexpr double kSpanWithoutStopBandDb = 100;
constexpr double kSmallestSpanDb = 20;
constexpr double kLowestShownDb = -300;
constexpr double kInsetPadShare = 0.25;
constexpr double kSmallestInsetPadDb = 1e-6;
constexpr double kDeepestInsetSpanDb = 60;

// Curve sampling.
constexpr int kSamplesPerPixel = 2;
constexpr int kInsetSamples = 800;
constexpr double kCurveWidth = 1.6;
constexpr double kDashOn = 6;  // pixels of the target line's dashes
constexpr double kDashOff = 4;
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

void SetColour(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// 1, 2 or 5 times a power of ten, near span ÷ target.
double NiceStep(double span, int target) {
    const double raw = span / target;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double scaled = raw / power;
    const double nice = scaled < 1.5 ? 1 : scaled < 3.5 ? 2 : scaled < 7.5 ? 5 : 10;
    return nice * power;
}

std::string Refusal(const ResponseImageInput& input) {
    if (input.taps.empty()) {
        return "no taps to draw";
    }
    if (!(std::isfinite(input.sampleRate) && input.sampleRate > 0)) {
        return "the sample rate is not a positive number";
    }
    if (input.bands.empty()) {
        return "no bands to draw";
    }
    if (input.report == nullptr || input.report->bands.size() != input.bands.size()) {
        return "the report does not match the bands";
    }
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
        if (!(band.lowerHz >= 0 && band.lowerHz <= band.upperHz &&
              band.upperHz <= input.sampleRate / 2 && std::isfinite(band.desired))) {
            return "a band lies outside 0 to half the sample rate";
        }
    }
    return {};
}

std::vector<BandMask> Masks(const ResponseImageInput& input) {
    std::vector<BandMask> masks;
    for (std::size_t b = 0; b < input.bands.size(); ++b) {
        const ImageBand& band = input.bands[b];
        const analysis::BandReport& achieved = input.report->bands[b];
        const bool required = !input.figuresDb.empty();
        BandMask mask;
        mask.lowerHz = band.lowerHz;
        mask.upperHz = band.upperHz;
        mask.passBand = band.desired != 0;
        if (mask.passBand) {
            const double level = std::fabs(band.desired);
            const double deviation = required ? analysis::PassDeviation(input.figuresDb[b]) * level
                                              : achieved.largestDeviation;
            mask.targetDb = analysis::GainDb(level);
            mask.upperDb = analysis::GainDb(level + deviation);
            mask.lowerDb =
                level > deviation ? analysis::GainDb(level - deviation) : analysis::kGainFloorDb;
        } else {
            mask.upperDb = required ? -input.figuresDb[b] : achieved.largestGainDb;
        }
        masks.push_back(mask);
    }
    return masks;
}

void DrawText(cairo_t* cr, const std::string& text, double x, double y, double alignX,
              double alignY, double size) {
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_move_to(cr, x - extents.x_bearing - alignX * extents.width,
                  y - extents.y_bearing - alignY * extents.height);
    cairo_show_text(cr, text.c_str());
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", std::fabs(value) < 1e-9 ? 0.0 : value);
    return text;
}

void DrawFrame(cairo_t* cr, const PlotFrame& frame, const std::vector<BandMask>& masks,
               const analysis::FrequencyResponse& response, double sampleRate, int samples,
               int xTicks, int yTicks) {
    cairo_save(cr);
    cairo_rectangle(cr, frame.left, frame.top, frame.width, frame.height);
    cairo_clip(cr);
    SetColour(cr, kWhite);
    cairo_paint(cr);

    const double top = frame.Y(frame.yMax);
    const double bottom = frame.Y(frame.yMin);
    for (const BandMask& mask : masks) {
        const double x0 = frame.X(mask.lowerHz);
        const double x1 = frame.X(mask.upperHz);
        SetColour(cr, kMaskColour);
        cairo_rectangle(cr, x0, top, x1 - x0, frame.Y(mask.upperDb) - top);
        if (mask.passBand) {
            cairo_rectangle(cr, x0, frame.Y(mask.lowerDb), x1 - x0, bottom - frame.Y(mask.lowerDb));
        }
        cairo_fill(cr);
    }

    cairo_set_line_width(cr, 1);
    SetColour(cr, kGridColour);
    const double xStep = NiceStep(frame.xMax - frame.xMin, xTicks);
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

    // Limits and targets on pixel rows, so they stay crisp.
    const auto row = [&frame](double db) { return std::round(frame.Y(db)) + kPixelCentre; };
    for (const BandMask& mask : masks) {
        const double x0 = frame.X(mask.lowerHz);
        const double x1 = frame.X(mask.upperHz);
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
            cairo_set_dash(cr, nullptr, 0, 0);
        }
    }

    // Levels far below the frame are held just under it, so the path stays within cairo's range.
    const double lowest = frame.yMin - (frame.yMax - frame.yMin);
    SetColour(cr, kCurveColour);
    cairo_set_line_width(cr, kCurveWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i <= samples; ++i) {
        const double hz = frame.xMin + (frame.xMax - frame.xMin) * i / samples;
        const double db = std::max(response.At(hz / sampleRate).gainDb, lowest);
        if (i == 0) {
            cairo_move_to(cr, frame.X(hz), frame.Y(db));
        } else {
            cairo_line_to(cr, frame.X(hz), frame.Y(db));
        }
    }
    cairo_stroke(cr);
    cairo_restore(cr);

    SetColour(cr, kBlack);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, frame.left + kPixelCentre, frame.top + kPixelCentre, frame.width - 1,
                    frame.height - 1);
    cairo_stroke(cr);
    for (double x = std::ceil(frame.xMin / xStep) * xStep; x <= frame.xMax; x += xStep) {
        DrawText(cr, Number(x), frame.X(x), bottom + kLabelGap, 0.5, 0, kLabelFontSize);
    }
    for (double y = std::ceil(frame.yMin / yStep) * yStep; y <= frame.yMax; y += yStep) {
        DrawText(cr, Number(y), frame.left - kLabelGap, frame.Y(y), 1, 0.5, kLabelFontSize);
    }
}

}  // namespace

ResponseImageLayout LayOutResponseImage(const ResponseImageInput& input) {
    ResponseImageLayout layout;
    if (!Refusal(input).empty()) {
        return layout;
    }
    layout.masks = Masks(input);
    const analysis::RippleReport& report = *input.report;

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
    main.xMax = input.sampleRate / 2;
    main.yMax = kTickDb * std::ceil((highest + kHeadroomDb) / kTickDb);
    main.yMin = lowestStop < HUGE_VAL
                    ? kTickDb * std::floor((lowestStop - kStopFootroomDb) / kTickDb)
                    : main.yMax - kSpanWithoutStopBandDb;
    main.yMin = std::min(std::max(main.yMin, kLowestShownDb), main.yMax - kSmallestSpanDb);
    main.left = kLeftMargin;
    main.top = kTitleBand;
    main.width = input.width - kLeftMargin - kRightMargin;
    const bool insets = !layout.insetBands.empty();
    const double mainBottom =
        insets ? std::round(input.height * kMainShareWithInsets) : input.height - kBottomMargin;
    main.height = mainBottom - main.top;

    const double insetTop = mainBottom + kInsetHeadroom;
    const double count = static_cast<double>(layout.insetBands.size());
    const double insetWidth = (main.width - kInsetGap * (count - 1)) / count;
    for (std::size_t i = 0; i < layout.insetBands.size(); ++i) {
        const int b = layout.insetBands[i];
        const BandMask& mask = layout.masks[static_cast<std::size_t>(b)];
        const analysis::BandReport& achieved = report.bands[static_cast<std::size_t>(b)];
        PlotFrame inset;
        inset.left = std::round(main.left + i * (insetWidth + kInsetGap));
        inset.top = insetTop;
        inset.width = std::round(insetWidth);
        inset.height = input.height - kBottomMargin - insetTop;
        inset.xMin = mask.lowerHz;
        inset.xMax = mask.upperHz > mask.lowerHz ? mask.upperHz : mask.lowerHz + 1;
        const double high = std::max(mask.upperDb, achieved.largestGainDb);
        const double low =
            std::max(std::min(mask.lowerDb, achieved.smallestGainDb), high - kDeepestInsetSpanDb);
        const double pad = std::max((high - low) * kInsetPadShare, kSmallestInsetPadDb);
        inset.yMin = low - pad;
        inset.yMax = high + pad;
        layout.insets.push_back(inset);
    }
    return layout;
}

bool WriteResponseImage(const ResponseImageInput& input, const std::string& path,
                        std::string& error) {
    error = Refusal(input);
    if (!error.empty()) {
        return false;
    }
    const auto endsWith = [&path](const char* ending) {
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

    using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
    SurfacePtr surface(
        svg ? cairo_svg_surface_create(path.c_str(), input.width, input.height)
            : cairo_image_surface_create(CAIRO_FORMAT_RGB24, input.width, input.height),
        &cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error =
            std::string("cairo: ") + cairo_status_to_string(cairo_surface_status(surface.get()));
        return false;
    }
    {
        using ContextPtr = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
        ContextPtr context(cairo_create(surface.get()), &cairo_destroy);
        cairo_t* cr = context.get();
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        SetColour(cr, kWhite);
        cairo_paint(cr);

        const int samples = static_cast<int>(layout.main.width) * kSamplesPerPixel;
        DrawFrame(cr, layout.main, layout.masks, response, input.sampleRate, samples, kTargetTicks,
                  kTargetTicks);
        SetColour(cr, kBlack);
        DrawText(cr, "frequency (Hz)", layout.main.left + layout.main.width / 2,
                 layout.main.top + layout.main.height + kLabelGap + 2 * kLabelFontSize, 0.5, 0,
                 kLabelFontSize);
        cairo_save(cr);
        cairo_translate(cr, kLabelGap + kLabelFontSize, layout.main.top + layout.main.height / 2);
        cairo_rotate(cr, -kQuarterTurn);
        DrawText(cr, "gain (dB)", 0, 0, 0.5, 0.5, kLabelFontSize);
        cairo_restore(cr);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        DrawText(cr, input.title, input.width / 2.0, kTitleBand / 2, 0.5, 0.5, kTitleFontSize);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

        for (std::size_t i = 0; i < layout.insets.size(); ++i) {
            const PlotFrame& inset = layout.insets[i];
            const auto b = static_cast<std::size_t>(layout.insetBands[i]);
            const int insetTicks = std::max(2, static_cast<int>(inset.width / 110));
            DrawFrame(cr, inset, layout.masks, response, input.sampleRate, kInsetSamples,
                      insetTicks, kTargetTicks / 2);
            char heading[160];
            std::snprintf(heading, sizeof(heading), "pass band %d: %g - %g Hz, ripple %.4g dB",
                          static_cast<int>(b + 1), input.bands[b].lowerHz, input.bands[b].upperHz,
                          input.report->bands[b].rippleDb);
            SetColour(cr, kBlack);
            DrawText(cr, heading, inset.left + inset.width / 2,
                     inset.top - kLabelGap - kLabelFontSize, 0.5, 0.5, kLabelFontSize);
        }
    }
    if (svg) {
        cairo_surface_finish(surface.get());
    } else if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path;
        return false;
    }
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace zarni::host
