/*
 * Appends JSON tokens to one string as they arrive. The only state besides the text is
 * _needsComma: a finished value sets it, while a key or an opening bracket clears it. The caller
 * has to pair the Begin and End calls and write a key before each value of an object, as nothing
 * here checks that.
 */
#include "core/json/JsonWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "core/json/Json.h"
#include "core/text/Unicode.h"

namespace qm {
namespace {

// Bytes from 0x80 up are not plain, so text beyond ASCII takes the slow path, where it is decoded
// and encoded anew.
bool IsPlain(unsigned char byte) {
    return byte >= ' ' && byte < 0x80 && byte != '"' && byte != '\\';
}

}  // namespace

void JsonWriter::Key(std::string_view key) {
    // As a string the key gets its escaping and the comma after the previous member. Clearing the
    // flag afterwards keeps a comma from following the colon.
    String(key);
    _text += ':';
    _needsComma = false;
}

void JsonWriter::Null() {
    BeginValue();
    _text += "null";
}

void JsonWriter::Bool(bool value) {
    BeginValue();
    _text += value ? "true" : "false";
}

void JsonWriter::Integer(std::int64_t value) {
    BeginValue();
    const fmt::format_int digits(value);
    _text.append(digits.data(), digits.size());
}

void JsonWriter::Double(double value) {
    std::isfinite(value) ? Real(fmt::format("{}", value)) : Null();
}

void JsonWriter::Float(float value) {
    // Formatting as a float gives 0.1f as "0.1"; widened to a double first, it would show the
    // digits of its rounding error.
    std::isfinite(value) ? Real(fmt::format("{}", value)) : Null();
}

void JsonWriter::String(std::string_view value) {
    BeginValue();
    _text += '"';
    if (std::all_of(value.begin(), value.end(), IsPlain)) {
        _text += value;
    } else {
        Escape(value);
    }
    _text += '"';
}

void JsonWriter::Value(const Json& value) {
    switch (value.GetKind()) {
        case Json::Kind::Null: return Null();
        case Json::Kind::Bool: return Bool(value.AsBool());
        case Json::Kind::Integer: return Integer(value.AsInt64());
        case Json::Kind::Double: return Double(value.AsDouble());
        case Json::Kind::String: return String(value.AsString());
        case Json::Kind::Array:
            BeginArray();
            for (const Json& item : value.AsArray()) Value(item);
            return EndArray();
        case Json::Kind::Object:
            BeginObject();
            for (const auto& [key, member] : value.AsObject()) {
                Key(key);
                Value(member);
            }
            return EndObject();
    }
}

void JsonWriter::Open(char bracket) {
    BeginValue();
    _text += bracket;
    _needsComma = false;
}

void JsonWriter::Close(char bracket) {
    _text += bracket;
    _needsComma = true;
}

void JsonWriter::BeginValue() {
    // Tests the old flag and sets the new one in one step, so the first value in a bracket gets no
    // comma and the next one does.
    if (std::exchange(_needsComma, true)) _text += ',';
}

void JsonWriter::Real(std::string_view digits) {
    BeginValue();
    _text += digits;
    // 3 becomes "3.0", while "1e+20" is already recognisable as a real number by its exponent.
    if (digits.find_first_of(".e") == std::string_view::npos) _text += ".0";
}

void JsonWriter::Escape(std::string_view text) {
    for (std::size_t position = 0; position < text.size();) {
        // NextCodePoint moves the position on, which is why the loop has no step of its own.
        switch (const char32_t character = NextCodePoint(text, position)) {
            case '"': _text += "\\\""; break;
            case '\\': _text += "\\\\"; break;
            case '\n': _text += "\\n"; break;
            case '\r': _text += "\\r"; break;
            case '\t': _text += "\\t"; break;
            default:
                if (character < ' ') {
                    _text += fmt::format("\\u{:04x}", static_cast<int>(character));
                } else {
                    AppendUtf8(_text, character);
                }
        }
    }
}

}  // namespace qm
