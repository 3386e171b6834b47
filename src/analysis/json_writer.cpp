#include "analysis/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "design/fixed_format.h"

namespace zarni::analysis {

namespace {

constexpr int kIndent = 2;
constexpr unsigned char kFirstPrintable = 0x20;

}  // namespace

std::string HexBits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "0x";
    for (int shift = 60; shift >= 0; shift -= 4) {
        text += kDigits[(bits >> shift) & 0xF];
    }
    return text;
}

std::string ShortestDecimal(double value) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

void JsonWriter::NewLine() {
    text_ += '\n';
    text_.append(hasItems_.size() * kIndent, ' ');
}

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasItems_.empty()) {
        if (hasItems_.back()) {
            text_ += ',';
        }
        hasItems_.back() = true;
        NewLine();
    }
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    text_ += bracket;
    hasItems_.push_back(false);
}

void JsonWriter::Close(char bracket) {
    if (hasItems_.empty()) {
        return;
    }
    const bool hadItems = hasItems_.back();
    hasItems_.pop_back();
    if (hadItems) {
        NewLine();
    }
    text_ += bracket;
}

void JsonWriter::BeginObject() {
    Open('{');
}

void JsonWriter::EndObject() {
    Close('}');
}

void JsonWriter::BeginArray() {
    Open('[');
}

void JsonWriter::EndArray() {
    Close(']');
}

void JsonWriter::Key(std::string_view name) {
    BeforeValue();
    AppendQuoted(name);
    text_ += ": ";
    afterKey_ = true;
}

void JsonWriter::String(std::string_view text) {
    BeforeValue();
    AppendQuoted(text);
}

void JsonWriter::AppendQuoted(std::string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    text_ += '"';
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                text_ += "\\\"";
                break;
            case '\\':
                text_ += "\\\\";
                break;
            case '\n':
                text_ += "\\n";
                break;
            case '\r':
                text_ += "\\r";
                break;
            case '\t':
                text_ += "\\t";
                break;
            case '\b':
                text_ += "\\b";
                break;
            case '\f':
                text_ += "\\f";
                break;
            default:
                if (u < kFirstPrintable) {
                    text_ += "\\u00";
                    text_ += kDigits[u >> 4];
                    text_ += kDigits[u & 0xF];
                } else {
                    text_ += c;
                }
        }
    }
    text_ += '"';
}

void JsonWriter::Number(double value) {
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    BeforeValue();
    text_ += ShortestDecimal(value);
}

void JsonWriter::Integer(std::int64_t value) {
    BeforeValue();
    text_ += design::FormatInteger(value);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    text_ += value ? "true" : "false";
}

void JsonWriter::Null() {
    BeforeValue();
    text_ += "null";
}

void JsonWriter::ExactNumber(double value) {
    BeforeValue();
    text_ += "{\"hex\": \"" + HexBits(value) + "\", \"decimal\": ";
    text_ += std::isfinite(value) ? ShortestDecimal(value) : "null";
    text_ += '}';
}

}  // namespace zarni::analysis
