/*
 * Drives the dialog's numeric fields as a user would, by typing, Enter, focus changes and wheel
 * turns, and checks both the text shown and the setting behind the field. Each table row gets a
 * fresh instance whose setting is first overwritten with a marker, so a setting that still holds
 * the marker shows that no notification arrived. The writer and the reader of that setting switch
 * over the same field ids and must stay in step. Comparisons are exact, for the texts as well as
 * for the numbers.
 */
#include <cmath>
#include <optional>
#include <string>

#include "dialog_fixture.h"

namespace zarni::dialog::testing_support {
namespace {

enum class Act { None, Enter, FocusAway, Wheel };

struct EditRow {
    const char* name;
    std::int32_t id;
    const char* typed;  // null: the field keeps its text
    Act act;
    std::int16_t wheel;  // distance for Act::Wheel
    const char* shown;
    std::optional<double> fed;  // the setting after the notification; none: no notification
};

// Edge settings are stored as a fraction of the sample rate, so 22050 Hz is expected as 22050 /
// 44100 = 0.5.
constexpr std::int32_t kEdge1 = 6014;  // 0 to 22050 Hz, decimals kept
constexpr std::int32_t kFx1 = 6021;    // 0 to 1, whole numbers
constexpr std::int32_t kW1 = 6025;     // from 1, decimals kept
// Has to equal the rate DialogHost reports after Reset, since the expected edges are divided by
// it.
constexpr double kFs = 44100;
// Lies below the minimum of every field tested, so no commit can produce it, and is whole, so it
// survives the cast to the 32-bit settings unchanged.
constexpr double kSentinel = -12345;

// The setting a field feeds, in the setting's own unit.
double Fed(const design::DesignSettings& s, std::int32_t id) {
    switch (id) {
        case kEdge1:
            return s.edges[1];
        case kFx1:
            return s.desired[0];
        case kW1:
            return s.weights[0];
        case kOrderField:
            return s.order;
        case kGridDensityField:
            return s.gridDensity;
        default:
            // NAN equals nothing, so a row with an id not listed here fails instead of passing by
            // accident.
            return NAN;
    }
}

// Writes past the dialog, straight into the plug-in: the field keeps its text, which is why the
// "unchanged text" row can still type the 5000 already there.
void SetFed(plugin::PlugIn& p, std::int32_t id) {
    switch (id) {
        case kEdge1:
            p.SetEdge(1, kSentinel);
            break;
        case kFx1:
            p.SetDesired(0, kSentinel);
            break;
        case kW1:
            p.SetWeight(0, kSentinel);
            break;
        case kOrderField:
            p.SetOrder(static_cast<std::int32_t>(kSentinel));
            break;
        case kGridDensityField:
            p.SetGridDensity(static_cast<std::int32_t>(kSentinel));
            break;
        default:
            break;
    }
}

// Typed texts, Enter, focus loss and wheel notches: the text the field then shows, and whether
// its notification reached the dialog, seen through the setting it feeds.
TEST_F(DialogTest, NumericFieldCommitsAndSteps) {
    // With decimals kept, the characters after the first point set how many are shown: "1.5e3" has
    // three ("5e3") and reads 1500.000, "1.2.3" likewise gives 1.200. A wheel distance of 120 is
    // one notch. The wheel notifies even when the text stays the same, as the half notch at 75
    // shows, whereas Enter on unchanged text does not. For 99999999999 the text stays whole while
    // the order stops at 2147483647, the 32-bit maximum.
    const EditRow rows[] = {
        {"decimals kept", kEdge1, "12.5", Act::Enter, 0, "12.5", 12.5 / kFs},
        {"above the limit", kEdge1, "30000", Act::Enter, 0, "22050", 22050 / kFs},
        {"below the limit", kEdge1, "-5", Act::Enter, 0, "0", 0.0},
        {"exponent counts as decimals", kEdge1, "1.5e3", Act::Enter, 0, "1500.000", 1500 / kFs},
        {"point without decimals", kEdge1, "3.", Act::FocusAway, 0, "3", 3 / kFs},
        {"second point", kEdge1, "1.2.3", Act::Enter, 0, "1.200", 1.2 / kFs},
        {"leading blanks, trailing junk", kEdge1, "  42abc", Act::Enter, 0, "42", 42 / kFs},
        {"emptied", kEdge1, "\b", Act::Enter, 0, "0", 0.0},
        {"junk", kEdge1, "abc", Act::FocusAway, 0, "0", 0.0},
        {"beyond the double range", kEdge1, "1e999", Act::Enter, 0, "22050", 22050 / kFs},
        {"below the smallest double", kEdge1, "1e-999", Act::Enter, 0, "0", 0.0},
        {"no infinity", kEdge1, "inf", Act::Enter, 0, "0", 0.0},
        {"no not-a-number", kEdge1, "nan", Act::Enter, 0, "0", 0.0},
        {"no hexadecimal", kEdge1, "0x1p3", Act::Enter, 0, "0", 0.0},
        {"unchanged text", kEdge1, "5000", Act::Enter, 0, "5000", std::nullopt},
        {"untouched field", kEdge1, nullptr, Act::FocusAway, 0, "5000", std::nullopt},
        {"typed, not committed", kEdge1, "123", Act::None, 0, "123", std::nullopt},
        {"wheel, whole step", kEdge1, nullptr, Act::Wheel, 120, "5001", 5001 / kFs},
        {"wheel, last decimal", kEdge1, "0.25", Act::Wheel, 120, "0.26", 0.26 / kFs},
        {"wheel, share of the value", kEdge1, "50.5", Act::Wheel, 120, "51.1", 51.1 / kFs},
        {"wheel onto the limit", kEdge1, "22049.9", Act::Wheel, 120, "22050.0", 22050 / kFs},
        {"wheel down", kEdge1, "2.5", Act::Wheel, -120, "2.4", 2.4 / kFs},
        {"wheel two notches", kEdge1, nullptr, Act::Wheel, 240, "5002", 5002 / kFs},
        {"wheel below the limit", kEdge1, "0", Act::Wheel, -120, "0", 0.0},
        {"half notch, whole field", kOrderField, nullptr, Act::Wheel, 60, "75", 75.0},
        {"wheel, point on a whole field", kOrderField, "2.75", Act::Wheel, 120, "4", 4.0},
        {"wheel at the limit", kFx1, "1", Act::Wheel, 120, "1", 1.0},
        {"rounded to whole", kOrderField, "75.6", Act::FocusAway, 0, "76", 76.0},
        {"junk in a whole field", kOrderField, "abc", Act::Enter, 0, "1", 1.0},
        {"beyond 32 bits", kOrderField, "99999999999", Act::Enter, 0, "99999999999", 2147483647.0},
        {"exponent in a whole field", kOrderField, "1e3", Act::Enter, 0, "1000", 1000.0},
        {"grid density minimum", kGridDensityField, "1", Act::Enter, 0, "2", 2.0},
        {"desired value rounded", kFx1, "0.6", Act::Enter, 0, "1", 1.0},
        {"weight keeps decimals", kW1, "2.50", Act::Enter, 0, "2.50", 2.5},
        {"weight minimum", kW1, "0.5", Act::Enter, 0, "1.0", 1.0},
    };
    for (const EditRow& row : rows) {
        SCOPED_TRACE(row.name);
        Make();
        // Belongs between Make, which creates the settings, and the first input, whose effect it
        // would otherwise overwrite.
        SetFed(*plugIn, row.id);
        if (row.typed != nullptr) {
            driver::TypeText(window, row.id, row.typed);
        } else {
            // Gives the untouched field a focus to lose, and puts the focus where the check after
            // a wheel turn expects it.
            driver::Focus(window, row.id);
        }
        switch (row.act) {
            case Act::None:
                break;
            case Act::Enter:
                driver::PressKey(window, platform::kKeyReturn);
                break;
            case Act::FocusAway:
                driver::Focus(window, kUpdateButton);
                break;
            case Act::Wheel:
                // No Enter follows: the turn itself commits, starting from typed text if there is
                // any, so "0.25" becomes 0.26.
                driver::TurnWheel(window, row.id, row.wheel);
                break;
        }
        EXPECT_EQ(Text(row.id), row.shown);
        // A row without a fed value expects the marker back; a stray notification for the
        // untouched 5000 would leave 5000 / 44100 instead.
        EXPECT_EQ(Fed(Settings(), row.id), row.fed.value_or(kSentinel));
        // Enter stays with the field: it never reaches the dialog as its OK command.
        EXPECT_EQ(driver::FocusedControl(window),
                  row.act == Act::FocusAway ? kUpdateButton : row.id);
        // Make builds the new instance before its assignment frees the old one, so without this
        // two would exist at once.
        plugIn.reset();
    }
}

}  // namespace
}  // namespace zarni::dialog::testing_support
