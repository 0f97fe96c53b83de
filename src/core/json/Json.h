#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/OrderedMap.h"

namespace qm {

class Json;
using JsonArray = std::vector<Json>;
using JsonObject = OrderedMap<std::string, Json>;

/// A JSON value. Objects keep their members' order, and integers are exact and distinct from doubles.
/// Looking never throws, so outside data reads as `reply["error"]["code"].IntOr(0)`; the `As...` accessors do.
class Json {
public:
    enum class Kind { Null, Bool, Integer, Double, String, Array, Object };
    static constexpr int MaxDepth = 64;

    Json();
    Json(std::nullptr_t);
    template <std::same_as<bool> T>
    Json(T value) : Json(std::in_place, Storage(value)) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Json(T value) : Json(std::in_place, Storage(static_cast<std::int64_t>(value))) {}
    Json(double value);
    /// Keeps the float's shortest decimal form: 0.1f is written as 0.1.
    Json(float value);
    Json(const char* value);
    Json(std::string_view value);
    Json(std::string value);
    Json(JsonArray items);
    Json(JsonObject members);
    Json(const Json& other);
    Json(Json&& other) noexcept;
    Json& operator=(Json other) noexcept;
    ~Json();

    /// `Json::Object({{"id", 7}, {"tags", Json::Array({"a", "b"})}})`
    static Json Object(std::initializer_list<std::pair<std::string_view, Json>> members);
    static Json Object();
    static Json Array(std::initializer_list<Json> items);
    static Json Array();

    /// Throws FormatError for malformed text or nesting deeper than MaxDepth. Of two equal keys the last wins.
    static Json Parse(std::string_view text);
    static std::optional<Json> TryParse(std::string_view text);
    /// What a salvaging parse passed over.
    struct Salvage {
        /// In words for a log; empty when the text read whole.
        std::string PassedOver;
        /// The text broke off inside its value, at its end or at a byte that is no JSON: of the root container only
        /// the members or items read whole are there.
        bool IsBrokenOff = false;
    };
    /// As Parse, for stored text that damage may have changed: text after the first value is passed over, a container
    /// deeper than MaxDepth reads as null, a number beyond a double's range as an infinity, which no field of
    /// JsonFields reads, and a text that breaks off is read as far as the root's members are whole.
    /// The member being read at the break is left out, and so is a number just before it, which may have been cut; a
    /// member that it repeated keeps its earlier value. Throws FormatError where the root was not even begun.
    static Json ParseSalvaging(std::string_view text, Salvage& salvage);
    /// The text, without white space.
    std::string Dump() const;

    Kind GetKind() const { return static_cast<Kind>(_value.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsInteger() const { return GetKind() == Kind::Integer; }
    bool IsDouble() const { return GetKind() == Kind::Double; }
    bool IsNumber() const { return IsInteger() || IsDouble(); }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    /// Each throws FormatError for a value of another kind. A whole double is an integer, and any number a double.
    bool AsBool() const;
    int AsInt() const;
    std::int64_t AsInt64() const;
    double AsDouble() const;
    const std::string& AsString() const;
    const JsonArray& AsArray() const;
    JsonArray& AsArray();
    const JsonObject& AsObject() const;
    JsonObject& AsObject();

    /// The value where `As...` would succeed, otherwise the fallback.
    bool BoolOr(bool fallback) const;
    int IntOr(int fallback) const;
    std::int64_t Int64Or(std::int64_t fallback) const;
    double DoubleOr(double fallback) const;
    std::string StringOr(std::string_view fallback = {}) const;
    /// Empty unless this is an array, or an object.
    const JsonArray& Items() const;
    const JsonObject& Members() const;

    /// The member; a null value when it is missing or this is no object.
    const Json& operator[](std::string_view key) const;
    const Json* Find(std::string_view key) const;
    Json* Find(std::string_view key);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    /// Adds or replaces a member and returns it. A null value becomes an object first.
    Json& Set(std::string_view key, Json value);
    bool Remove(std::string_view key);
    /// Appends an item and returns it. A null value becomes an array first.
    Json& Add(Json item);

    bool operator==(const Json& other) const;

private:
    /// Containers are boxed because they hold this very type; the deleter is where that type is complete.
    struct Deleter {
        void operator()(JsonArray* items) const;
        void operator()(JsonObject* members) const;
    };
    template <class T>
    using Box = std::unique_ptr<T, Deleter>;
    using Storage =
        std::variant<std::monostate, bool, std::int64_t, double, std::string, Box<JsonArray>, Box<JsonObject>>;

    Json(std::in_place_t, Storage value);
    std::optional<std::int64_t> WholeNumber() const;
    [[noreturn]] void ThrowExpected(std::string_view what) const;

    Storage _value;
};

}  // namespace qm
