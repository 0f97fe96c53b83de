#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace qm {

class Json;

/// Writes JSON text straight into a string, with no tree in between. Whatever it is given, the text parses again:
/// broken UTF-8 becomes U+FFFD and a number that is not finite becomes null.
class JsonWriter {
public:
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    void Key(std::string_view key);

    void Null();
    void Bool(bool value);
    void Integer(std::int64_t value);
    /// Whole numbers keep a ".0", so that they read back as doubles.
    void Double(double value);
    void Float(float value);
    void String(std::string_view value);
    void Value(const Json& value);

    std::string Take() { return std::move(_text); }

private:
    void Open(char bracket);
    void Close(char bracket);
    void BeginValue();
    void Real(std::string_view digits);
    void Escape(std::string_view text);

    std::string _text;
    bool _needsComma = false;
};

}  // namespace qm
