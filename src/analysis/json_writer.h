#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarni::analysis {

// Writes one JSON document into a string, two blanks of indent per level. Keys and values are
// appended in order; the writer puts the commas, the colons and the line breaks. Misuse (a value
// where a key is due, an End that closes nothing) is not checked beyond what keeps memory safe:
// the calls must describe well-formed JSON.
class JsonWriter {
  public:
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view name);

    void String(std::string_view text);  // UTF-8 passes through; quotes, backslashes and control
                                         // characters are escaped
    void Number(double value);           // shortest decimal that reads back as the same double;
                                         // null when not finite (JSON has no NaN or infinity)
    void Integer(std::int64_t value);
    void Bool(bool value);
    void Null();
    // {"hex": "0x3fb999999999999a", "decimal": 0.1} on one line: the bit pattern and the
    // shortest decimal, both exact (decimal null when not finite).
    void ExactNumber(double value);

    const std::string& Text() const { return text_; }

  private:
    void Open(char bracket);
    void Close(char bracket);
    void BeforeValue();
    void NewLine();
    void AppendQuoted(std::string_view text);

    std::string text_;
    std::vector<bool> hasItems_;  // per open object or array: whether it holds an item yet
    bool afterKey_ = false;
};

// The IEEE-754 bit pattern of value as 0x and 16 lower-case hexadecimal digits.
std::string HexBits(double value);

// The shortest decimal text that reads back as value ("nan", "inf", "-inf" when not finite).
std::string ShortestDecimal(double value);

}  // namespace zarni::analysis
