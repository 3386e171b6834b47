// What the writer produces, read back by a small strict parser written here.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "analysis/json_writer.h"
#include "analysis/report_json.h"
#include "analysis/ripple_report.h"
#include "design_examples.h"

namespace zarni::analysis {
namespace {

struct Member;

struct Value {
    enum Kind { kNull, kBool, kNumber, kString, kArray, kObject } kind = kNull;
    bool boolean = false;
    double number = 0;
    std::string text;  // strings; numbers keep their literal here too
    std::vector<Value> items;
    std::vector<Member> members;

    const Value& operator[](const std::string& key) const;
};

struct Member {
    std::string name;
    Value value;
};

const Value& Value::operator[](const std::string& key) const {
    for (const Member& member : members) {
        if (member.name == key) {
            return member.value;
        }
    }
    ADD_FAILURE() << "no key " << key;
    static const Value missing;
    return missing;
}

// RFC 8259 without surrogate pairs; fails the test on anything else.
class Parser {
  public:
    explicit Parser(const std::string& text) : text_(text) {}

    bool Parse(Value& out) {
        if (!ParseValue(out)) {
            return false;
        }
        SkipBlanks();
        return pos_ == text_.size();
    }

  private:
    void SkipBlanks() {
        while (pos_ < text_.size() && std::strchr(" \t\r\n", text_[pos_]) != nullptr) {
            ++pos_;
        }
    }
    bool Take(char c) {
        SkipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool Literal(const char* word) {
        const std::size_t n = std::strlen(word);
        if (text_.compare(pos_, n, word) != 0) {
            return false;
        }
        pos_ += n;
        return true;
    }
    bool ParseString(std::string& out) {
        if (!Take('"')) {
            return false;
        }
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"') {
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                return false;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) {
                return false;
            }
            const char e = text_[pos_++];
            const char* simple = std::strchr("\"\\/bfnrt", e);
            if (simple == nullptr && e != 'u') {
                return false;
            }
            if (e == 'u') {
                unsigned code = 0;
                const auto r =
                    std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, code, 16);
                if (r.ptr != text_.data() + pos_ + 4 || code >= 0x80) {
                    return false;
                }
                pos_ += 4;
                out += static_cast<char>(code);
            } else {
                static const std::map<char, char> kEscapes = {
                    {'"', '"'},  {'\\', '\\'}, {'/', '/'},  {'b', '\b'},
                    {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'}};
                out += kEscapes.at(e);
            }
        }
        return false;
    }
    bool ParseNumber(Value& out) {
        const std::size_t start = pos_;
        if (text_[pos_] == '-') {
            ++pos_;
        }
        // JSON allows no leading zeros, no '+', no bare '.'.
        if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            return false;
        }
        if (text_[pos_] == '0' && pos_ + 1 < text_.size() &&
            std::isdigit(static_cast<unsigned char>(text_[pos_ + 1]))) {
            return false;
        }
        while (pos_ < text_.size() && std::strchr("0123456789.eE+-", text_[pos_]) != nullptr) {
            ++pos_;
        }
        out.kind = Value::kNumber;
        out.text = text_.substr(start, pos_ - start);
        const auto r =
            std::from_chars(out.text.data(), out.text.data() + out.text.size(), out.number);
        return r.ec == std::errc() && r.ptr == out.text.data() + out.text.size();
    }
    bool ParseValue(Value& out) {
        SkipBlanks();
        if (pos_ >= text_.size()) {
            return false;
        }
        const char c = text_[pos_];
        if (c == '{') {
            ++pos_;
            out.kind = Value::kObject;
            if (Take('}')) {
                return true;
            }
            do {
                std::string key;
                Value value;
                SkipBlanks();
                if (!ParseString(key) || !Take(':') || !ParseValue(value)) {
                    return false;
                }
                out.members.push_back(Member{key, value});
            } while (Take(','));
            return Take('}');
        }
        if (c == '[') {
            ++pos_;
            out.kind = Value::kArray;
            if (Take(']')) {
                return true;
            }
            do {
                Value value;
                if (!ParseValue(value)) {
                    return false;
                }
                out.items.push_back(value);
            } while (Take(','));
            return Take(']');
        }
        if (c == '"') {
            out.kind = Value::kString;
            return ParseString(out.text);
        }
        if (Literal("true")) {
            out.kind = Value::kBool;
            out.boolean = true;
            return true;
        }
        if (Literal("false")) {
            out.kind = Value::kBool;
            return true;
        }
        if (Literal("null")) {
            return true;
        }
        return ParseNumber(out);
    }

    const std::string& text_;
    std::size_t pos_ = 0;
};

Value ParseOrFail(const std::string& text) {
    Value value;
    Parser parser(text);
    EXPECT_TRUE(parser.Parse(value)) << text;
    return value;
}

std::uint64_t Bits(double v) {
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof(b));
    return b;
}

TEST(JsonWriter, StringsNumbersAndNestingReadBack) {
    const std::string awkward = std::string("quote \" backslash \\ slash / tab \t newline \n ") +
                                "bell \x07 nul-free \x1f µ end";
    const double numbers[] = {
        0.1, -0.0, 1e-300, 5e-324, 1.7976931348623157e308, -2.5e-7, 123456789012345678.0, 1.0 / 3};
    JsonWriter json;
    json.BeginObject();
    json.Key("text");
    json.String(awkward);
    json.Key("key with \"quotes\"");
    json.Bool(true);
    json.Key("numbers");
    json.BeginArray();
    for (const double n : numbers) {
        json.Number(n);
    }
    json.EndArray();
    json.Key("not finite");
    json.BeginArray();
    json.Number(std::numeric_limits<double>::quiet_NaN());
    json.Number(-HUGE_VAL);
    json.EndArray();
    json.Key("integers");
    json.BeginArray();
    json.Integer(std::numeric_limits<std::int64_t>::min());
    json.Integer(0);
    json.EndArray();
    json.Key("empty object");
    json.BeginObject();
    json.EndObject();
    json.Key("empty array");
    json.BeginArray();
    json.EndArray();
    json.Key("exact");
    json.ExactNumber(0.1);
    json.Key("nothing");
    json.Null();
    json.EndObject();

    const Value root = ParseOrFail(json.Text());
    ASSERT_EQ(root.kind, Value::kObject);
    EXPECT_EQ(root["text"].text, awkward);
    EXPECT_TRUE(root["key with \"quotes\""].boolean);
    ASSERT_EQ(root["numbers"].items.size(), std::size(numbers));
    for (std::size_t i = 0; i < std::size(numbers); ++i) {
        EXPECT_EQ(Bits(root["numbers"].items[i].number), Bits(numbers[i])) << i;
    }
    EXPECT_EQ(root["not finite"].items[0].kind, Value::kNull);
    EXPECT_EQ(root["not finite"].items[1].kind, Value::kNull);
    EXPECT_EQ(root["integers"].items[0].text, "-9223372036854775808");
    EXPECT_EQ(root["empty object"].kind, Value::kObject);
    EXPECT_TRUE(root["empty object"].members.empty());
    EXPECT_TRUE(root["empty array"].items.empty());
    EXPECT_EQ(root["exact"]["hex"].text, "0x3fb999999999999a");
    EXPECT_EQ(root["exact"]["decimal"].number, 0.1);
    EXPECT_EQ(root["nothing"].kind, Value::kNull);
}

TEST(JsonWriter, ReportSettingsAndTapsReadBackExactly) {
    const design::DesignSettings& s = design::testing::Example("band-pass 61 taps");
    const design::testing::DesignOutcome outcome = design::testing::RunExample(s);
    ASSERT_EQ(outcome.failure, "");
    const auto report = MeasureRipple(outcome.taps, s);
    ASSERT_TRUE(report.has_value());
    constexpr double kRate = 48000;

    JsonWriter json;
    json.BeginObject();
    json.Key("settings");
    WriteSettings(json, s, kRate);
    json.Key("report");
    WriteReport(json, *report, kRate);
    json.Key("taps");
    WriteTaps(json, outcome.taps);
    json.EndObject();

    const Value root = ParseOrFail(json.Text());
    EXPECT_EQ(root["settings"]["order"].number, 61);
    ASSERT_EQ(root["settings"]["bands"].items.size(), 3u);
    EXPECT_EQ(root["settings"]["bands"].items[1]["lowerHz"].number, 0.15 * kRate);
    const Value& bands = root["report"]["bands"];
    ASSERT_EQ(bands.items.size(), 3u);
    for (std::size_t b = 0; b < 3; ++b) {
        const BandReport& band = report->bands[b];
        EXPECT_EQ(bands.items[b]["passBand"].boolean, band.passBand);
        EXPECT_EQ(bands.items[b]["largestGainDb"].number, band.largestGainDb);
        EXPECT_EQ(bands.items[b]["largestWeightedError"].number, band.largestWeightedError);
        EXPECT_EQ(bands.items[b][band.passBand ? "rippleDb" : "attenuationDb"].number,
                  band.passBand ? band.rippleDb : band.attenuationDb);
    }
    EXPECT_EQ(root["report"]["largestWeightedError"].number, report->largestWeightedError);
    const Value& taps = root["taps"];
    ASSERT_EQ(taps.items.size(), outcome.taps.size());
    for (std::size_t i = 0; i < outcome.taps.size(); ++i) {
        EXPECT_EQ(Bits(taps.items[i]["decimal"].number), Bits(outcome.taps[i]));
        std::uint64_t hex = 0;
        const std::string& h = taps.items[i]["hex"].text;
        ASSERT_EQ(h.substr(0, 2), "0x");
        std::from_chars(h.data() + 2, h.data() + h.size(), hex, 16);
        EXPECT_EQ(hex, Bits(outcome.taps[i]));
    }
}

}  // namespace
}  // namespace zarni::analysis
