/*
 * Looks up a record's members while it is being read and turns JSON scalars into C++ values. The
 * templates in the header call Find for each field and the JsonScalar functions for its value. A
 * value that does not fit is reported by throwing, and the header's catch blocks then either name
 * the member or drop it.
 */
#include "core/json/JsonFields.h"

#include <fmt/format.h>

#include <cmath>

#include "core/Error.h"
#include "core/Log.h"
#include "core/text/Parse.h"

namespace qm {
namespace {

template <class T>
T Require(std::optional<T> value, std::string_view what) {
    if (!value) throw FormatError(fmt::format("The text is not {}.", what));
    return *value;
}

/// A number that a salvaging parse found beyond a double's range is an infinity, and no field holds one.
double Finite(double value) {
    if (!std::isfinite(value)) throw FormatError("The number is beyond a double's range.");
    return value;
}

}  // namespace

const Json* JsonFields::Find(std::string_view key) {
    // Members nearly always come in the order in which they are declared.
    if (_next != _source->end() && _next->first == key) return &(_next++)->second;
    // A miss leaves the cursor alone. After an absent field the next one matches directly again,
    // but an unknown member holds the cursor, and later fields are looked up here.
    return _source->Find(key);
}

void JsonFields::WarnDropped(const std::exception& error) {
    Log::Warning("[JsonFields] A member that does not read is dropped: {}", error.what());
}

void JsonFields::ThrowInMember(std::string_view key, const std::exception& error) {
    // Each enclosing record puts its own key in front, as in "Slot: Index: 300 is out of range."
    throw FormatError(fmt::format("{}: {}", key, error.what()));
}

bool JsonScalar::ToBool(const Json& json) {
    if (json.IsString()) return Require(ParseBool(json.AsString()), "a boolean");
    return json.IsNumber() ? Finite(json.AsDouble()) != 0 : json.AsBool();
}

std::int64_t JsonScalar::ToInteger(const Json& json, std::int64_t min, std::int64_t max) {
    // Called only for its throw, before an infinity can reach AsInt64.
    if (json.IsNumber()) Finite(json.AsDouble());
    const std::int64_t value = json.IsString() ? Require(ParseInt64(json.AsString()), "an integer") : json.AsInt64();
    // A signed 8-bit field passes -128 and 127, so 200 throws here rather than becoming -56 in the
    // codec's cast.
    if (value < min || value > max) throw FormatError(fmt::format("{} is out of range.", value));
    return value;
}

double JsonScalar::ToDouble(const Json& json) {
    return Finite(json.IsString() ? Require(ParseDouble(json.AsString()), "a number") : json.AsDouble());
}

std::string JsonScalar::ToText(const Json& json) {
    if (json.IsNumber()) Finite(json.AsDouble());
    return json.IsNumber() || json.IsBool() ? json.Dump() : json.AsString();
}

DateTime JsonScalar::ToDate(const Json& json) {
    return Require(DateTime::TryParse(json.AsString()), "a date");
}

}  // namespace qm
