/*
 * A JSON value is a variant whose arrays and objects sit in owning boxes, so copying and comparing
 * have to reach through the box to the contents. The `As...` accessors check the kind and throw,
 * while the `...Or` forms, Items, Members and the lookups turn a mismatch into a fallback or a
 * shared empty value. Integer reads of both sorts go through WholeNumber, which decides when a
 * double counts as an integer.
 */
#include "core/json/Json.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "core/Error.h"
#include "core/json/JsonWriter.h"
#include "core/text/Parse.h"

namespace qm {
namespace {

bool FitsInt(std::optional<std::int64_t> number) {
    return number && std::in_range<int>(*number);
}

}  // namespace

void Json::Deleter::operator()(JsonArray* items) const {
    delete items;
}

void Json::Deleter::operator()(JsonObject* members) const {
    delete members;
}

Json::Json() = default;
Json::Json(std::in_place_t, Storage value) : _value(std::move(value)) {}
Json::Json(std::nullptr_t) {}
Json::Json(double value) : _value(value) {}
// Widening 0.1f directly would give about 0.100000001490116, so the float is printed in its short
// form and read back as a double.
Json::Json(float value) : _value(ParseDouble(fmt::format("{}", value)).value_or(value)) {}
Json::Json(const char* value) : _value(std::string(value)) {}
Json::Json(std::string_view value) : _value(std::string(value)) {}
Json::Json(std::string value) : _value(std::move(value)) {}
Json::Json(JsonArray items) : _value(Box<JsonArray>(new JsonArray(std::move(items)))) {}
Json::Json(JsonObject members) : _value(Box<JsonObject>(new JsonObject(std::move(members)))) {}
// Leaves the source null. A plain move would leave it an array or object whose box is empty, which
// AsArray or AsObject would then dereference.
Json::Json(Json&& other) noexcept : _value(std::exchange(other._value, {})) {}
Json::~Json() = default;

Json::Json(const Json& other) {
    std::visit(
        [this]<class T>(const T& value) {
            if constexpr (std::is_copy_constructible_v<T>) {
                _value = value;
            } else {
                // A box cannot be copied, so its container is cloned, which copies the whole tree
                // below it.
                _value = T(new typename T::element_type(*value));
            }
        },
        other._value);
}

// The argument is a value of its own before the old one is released, so assigning a member of this
// very tree to it works.
Json& Json::operator=(Json other) noexcept {
    _value = std::move(other._value);
    return *this;
}

Json Json::Object(std::initializer_list<std::pair<std::string_view, Json>> members) {
    Json object = Object();
    for (const auto& [key, value] : members) object.Set(key, value);
    return object;
}

Json Json::Object() {
    return JsonObject();
}

Json Json::Array(std::initializer_list<Json> items) {
    return JsonArray(items);
}

Json Json::Array() {
    return JsonArray();
}

std::string Json::Dump() const {
    JsonWriter writer;
    writer.Value(*this);
    return writer.Take();
}

bool Json::AsBool() const {
    if (!IsBool()) ThrowExpected("a boolean");
    return std::get<bool>(_value);
}

int Json::AsInt() const {
    if (!FitsInt(WholeNumber())) ThrowExpected("a 32-bit integer");
    // The check above has passed, so the fallback is never what comes back.
    return IntOr(0);
}

std::int64_t Json::AsInt64() const {
    const auto number = WholeNumber();
    if (!number) ThrowExpected("an integer");
    return *number;
}

double Json::AsDouble() const {
    if (!IsNumber()) ThrowExpected("a number");
    // Integers beyond 2^53 in size may be rounded here.
    return IsDouble() ? std::get<double>(_value) : static_cast<double>(std::get<std::int64_t>(_value));
}

const std::string& Json::AsString() const {
    if (!IsString()) ThrowExpected("a text");
    return std::get<std::string>(_value);
}

const JsonArray& Json::AsArray() const {
    if (!IsArray()) ThrowExpected("an array");
    return *std::get<Box<JsonArray>>(_value);
}

JsonArray& Json::AsArray() {
    // Casting away const is sound because this overload is only called on a value that is not
    // const.
    return const_cast<JsonArray&>(std::as_const(*this).AsArray());
}

const JsonObject& Json::AsObject() const {
    if (!IsObject()) ThrowExpected("an object");
    return *std::get<Box<JsonObject>>(_value);
}

JsonObject& Json::AsObject() {
    return const_cast<JsonObject&>(std::as_const(*this).AsObject());
}

bool Json::BoolOr(bool fallback) const {
    return IsBool() ? AsBool() : fallback;
}

int Json::IntOr(int fallback) const {
    const auto number = WholeNumber();
    return FitsInt(number) ? static_cast<int>(*number) : fallback;
}

std::int64_t Json::Int64Or(std::int64_t fallback) const {
    return WholeNumber().value_or(fallback);
}

double Json::DoubleOr(double fallback) const {
    return IsNumber() ? AsDouble() : fallback;
}

std::string Json::StringOr(std::string_view fallback) const {
    return IsString() ? AsString() : std::string(fallback);
}

const JsonArray& Json::Items() const {
    static const JsonArray none;
    return IsArray() ? AsArray() : none;
}

const JsonObject& Json::Members() const {
    static const JsonObject none;
    return IsObject() ? AsObject() : none;
}

// A miss gives a shared null, which can be looked into again, so a chain of keys with a gap at any
// step ends in null.
const Json& Json::operator[](std::string_view key) const {
    static const Json none;
    const Json* member = Find(key);
    return member ? *member : none;
}

const Json* Json::Find(std::string_view key) const {
    return Members().Find(key);
}

Json* Json::Find(std::string_view key) {
    // Does not go through Members, whose empty object is shared and must not be changed.
    return IsObject() ? AsObject().Find(key) : nullptr;
}

Json& Json::Set(std::string_view key, Json value) {
    if (IsNull()) *this = Object();
    return AsObject().Set(key, std::move(value));
}

bool Json::Remove(std::string_view key) {
    return IsObject() && AsObject().Remove(key);
}

Json& Json::Add(Json item) {
    if (IsNull()) *this = Array();
    // The reference points into the array's storage, so a later Add may invalidate it.
    return AsArray().emplace_back(std::move(item));
}

bool Json::operator==(const Json& other) const {
    // The variant would compare boxes by address, so containers are compared by content first.
    // What is left are plain values or differing kinds, and those are unequal: integer 1 is not
    // equal to double 1.0.
    if (IsArray() && other.IsArray()) return AsArray() == other.AsArray();
    if (IsObject() && other.IsObject()) return AsObject() == other.AsObject();
    return _value == other._value;
}

std::optional<std::int64_t> Json::WholeNumber() const {
    if (IsInteger()) return std::get<std::int64_t>(_value);
    if (!IsDouble()) return std::nullopt;
    const double number = std::get<double>(_value);
    // 3.0 passes and 3.5 does not. NaN fails the first test since it differs from itself, and
    // infinities fail the second. 2^63 is one past the largest 64-bit integer, so the cast below
    // would be undefined from there on.
    if (number != std::trunc(number) || std::abs(number) >= 0x1p63) return std::nullopt;
    return static_cast<std::int64_t>(number);
}

void Json::ThrowExpected(std::string_view what) const {
    // In the order of Storage's alternatives, as Kind is too; a kind added to one has to be added
    // to all three. AsBool on a string reports "Expected a boolean but found a text."
    constexpr std::array kinds{"null", "a boolean", "an integer", "a number", "a text", "an array", "an object"};
    throw FormatError(fmt::format("Expected {} but found {}.", what, kinds[_value.index()]));
}

}  // namespace qm
