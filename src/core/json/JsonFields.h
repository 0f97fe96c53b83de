#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/OrderedMap.h"
#include "core/json/Json.h"
#include "core/json/JsonWriter.h"
#include "core/time/DateTime.h"

namespace qm {

/// How a type is stored: `static void Write(JsonWriter&, const T&)` and `static void Read(const Json&, T&)`.
/// Specialise it for a type with a form of its own, such as a pointer to an interface with a type tag.
template <class T>
struct JsonCodec;

template <class T>
void WriteJson(JsonWriter& writer, const T& value) {
    JsonCodec<T>::Write(writer, value);
}

/// A null empties an optional or a pointer and leaves anything else as it is. Throws FormatError.
template <class T>
void ReadJson(const Json& json, T& value) {
    if (!json.IsNull()) {
        JsonCodec<T>::Read(json, value);
    } else if constexpr (requires { value.reset(); } || std::same_as<T, Json>) {
        value = T();
    }
}

/// A record's one list of stored fields, which serves both reading and writing:
///
///     struct Placement {
///         int Index = 0;
///         std::vector<int> Colors;
///
///         void Describe(JsonFields& fields) {
///             fields("Index", Index);
///             fields("_colors", Colors);
///         }
///     };
///
/// Fields are written in that order. A missing member keeps its default and an unknown one is ignored.
class JsonFields {
public:
    explicit JsonFields(JsonWriter& writer) : _writer(&writer) {}
    explicit JsonFields(const JsonObject& source) : _source(&source), _next(source.begin()) {}

    bool IsReading() const { return _source != nullptr; }
    /// The object being read; only while reading.
    const JsonObject& Source() const { return *_source; }

    template <class T>
    void operator()(std::string_view key, T& value) {
        if (IsReading()) return ReadOnly(key, value);
        WriteOnly(key, value);
    }

    /// A member of older documents: read, never written.
    template <class T>
    void ReadOnly(std::string_view key, T& value) {
        const Json* member = IsReading() ? Find(key) : nullptr;
        if (!member) return;
        try {
            ReadJson(*member, value);
        } catch (const std::exception& error) {
            ThrowInMember(key, error);
        }
    }

    /// A member that costs only itself when it does not read: it is dropped with a warning, and the record's other
    /// members read as ever. For what the game can do without, where losing it is better than losing the record.
    template <class T>
    void Tolerant(std::string_view key, T& value) {
        if (!IsReading()) return WriteOnly(key, value);
        try {
            ReadOnly(key, value);
        } catch (const std::exception& error) {
            value = T();
            WarnDropped(error);
        }
    }

    /// A tag or derived value: written, never read.
    template <class T>
    void WriteOnly(std::string_view key, const T& value) {
        if (IsReading()) return;
        _writer->Key(key);
        WriteJson(*_writer, value);
    }

private:
    const Json* Find(std::string_view key);
    [[noreturn]] static void ThrowInMember(std::string_view key, const std::exception& error);
    static void WarnDropped(const std::exception& error);

    JsonWriter* _writer = nullptr;
    const JsonObject* _source = nullptr;
    JsonObject::const_iterator _next;
};

template <class T>
concept JsonRecord = requires(T& record, JsonFields& fields) { record.Describe(fields); };

template <class T>
std::string ToJsonText(const T& value) {
    JsonWriter writer;
    WriteJson(writer, value);
    return writer.Take();
}

template <class T>
Json ToJson(const T& value) {
    return Json::Parse(ToJsonText(value));
}

template <class T>
T FromJson(const Json& json) {
    T value{};
    ReadJson(json, value);
    return value;
}

template <class T>
T FromJsonText(std::string_view text) {
    return FromJson<T>(Json::Parse(text));
}

/// Scalars are read leniently, as other writers may have stored them: "12" and 12.0 are integers, 12 is a text.
namespace JsonScalar {
bool ToBool(const Json& json);
std::int64_t ToInteger(const Json& json, std::int64_t min, std::int64_t max);
double ToDouble(const Json& json);
std::string ToText(const Json& json);
DateTime ToDate(const Json& json);
}  // namespace JsonScalar

template <>
struct JsonCodec<bool> {
    static void Write(JsonWriter& writer, bool value) { writer.Bool(value); }
    static void Read(const Json& json, bool& value) { value = JsonScalar::ToBool(json); }
};

/// An unsigned 64-bit value is stored as the signed one with the same bits.
template <std::integral T>
struct JsonCodec<T> {
    using Limits = std::numeric_limits<std::conditional_t<sizeof(T) == sizeof(std::int64_t), std::int64_t, T>>;

    static void Write(JsonWriter& writer, T value) { writer.Integer(static_cast<std::int64_t>(value)); }
    static void Read(const Json& json, T& value) {
        value = static_cast<T>(JsonScalar::ToInteger(json, Limits::min(), Limits::max()));
    }
};

template <class T>
    requires std::is_enum_v<T>
struct JsonCodec<T> {
    static void Write(JsonWriter& writer, T value) { writer.Integer(static_cast<std::int64_t>(value)); }
    static void Read(const Json& json, T& value) { value = static_cast<T>(FromJson<std::underlying_type_t<T>>(json)); }
};

template <>
struct JsonCodec<float> {
    static void Write(JsonWriter& writer, float value) { writer.Float(value); }
    static void Read(const Json& json, float& value) { value = static_cast<float>(JsonScalar::ToDouble(json)); }
};

template <>
struct JsonCodec<double> {
    static void Write(JsonWriter& writer, double value) { writer.Double(value); }
    static void Read(const Json& json, double& value) { value = JsonScalar::ToDouble(json); }
};

template <>
struct JsonCodec<std::string> {
    static void Write(JsonWriter& writer, const std::string& value) { writer.String(value); }
    static void Read(const Json& json, std::string& value) { value = JsonScalar::ToText(json); }
};

template <>
struct JsonCodec<std::string_view> {
    static void Write(JsonWriter& writer, std::string_view value) { writer.String(value); }
};

template <>
struct JsonCodec<DateTime> {
    static void Write(JsonWriter& writer, DateTime value) { writer.String(value.ToIso()); }
    static void Read(const Json& json, DateTime& value) { value = JsonScalar::ToDate(json); }
};

template <>
struct JsonCodec<Json> {
    static void Write(JsonWriter& writer, const Json& value) { writer.Value(value); }
    static void Read(const Json& json, Json& value) { value = json; }
};

template <JsonRecord T>
struct JsonCodec<T> {
    static void Write(JsonWriter& writer, const T& record) {
        JsonFields fields(writer);
        writer.BeginObject();
        // Describe only changes the record while reading.
        const_cast<T&>(record).Describe(fields);
        writer.EndObject();
    }
    static void Read(const Json& json, T& record) {
        JsonFields fields(json.AsObject());
        record.Describe(fields);
    }
};

template <class T>
struct JsonCodec<std::optional<T>> {
    static void Write(JsonWriter& writer, const std::optional<T>& value) {
        value ? WriteJson(writer, *value) : writer.Null();
    }
    static void Read(const Json& json, std::optional<T>& value) { value = FromJson<T>(json); }
};

template <class T>
struct JsonCodec<std::shared_ptr<T>> {
    static void Write(JsonWriter& writer, const std::shared_ptr<T>& value) {
        value ? WriteJson(writer, *value) : writer.Null();
    }
    static void Read(const Json& json, std::shared_ptr<T>& value) {
        value = std::make_shared<T>();
        ReadJson(json, *value);
    }
};

/// Null items of a list of records are dropped, so nobody who walks such a list need check for them.
template <class T>
struct JsonCodec<std::vector<T>> {
    static void Write(JsonWriter& writer, const std::vector<T>& items) {
        writer.BeginArray();
        for (const T& item : items) WriteJson(writer, item);
        writer.EndArray();
    }
    static void Read(const Json& json, std::vector<T>& items) {
        constexpr bool holdsRecords = JsonRecord<T> || requires { typename T::element_type; };
        items.clear();
        items.reserve(json.AsArray().size());
        for (const Json& item : json.AsArray()) {
            if (!holdsRecords || !item.IsNull()) items.push_back(FromJson<T>(item));
        }
    }
};

/// Surplus stored items are ignored and missing ones keep their defaults.
template <class T, std::size_t Size>
struct JsonCodec<std::array<T, Size>> {
    static void Write(JsonWriter& writer, const std::array<T, Size>& items) {
        writer.BeginArray();
        for (const T& item : items) WriteJson(writer, item);
        writer.EndArray();
    }
    static void Read(const Json& json, std::array<T, Size>& items) {
        const JsonArray& stored = json.AsArray();
        for (std::size_t i = 0; i < Size && i < stored.size(); ++i) ReadJson(stored[i], items[i]);
    }
};

/// Keys are texts, or integers and enumerations in decimal.
template <class Key, class Value>
struct JsonCodec<OrderedMap<Key, Value>> {
    static void Write(JsonWriter& writer, const OrderedMap<Key, Value>& map) {
        writer.BeginObject();
        for (const auto& [key, value] : map) {
            if constexpr (std::same_as<Key, std::string>) {
                writer.Key(key);
            } else {
                writer.Key(std::to_string(static_cast<std::int64_t>(key)));
            }
            WriteJson(writer, value);
        }
        writer.EndObject();
    }
    static void Read(const Json& json, OrderedMap<Key, Value>& map) {
        map.clear();
        for (const auto& [key, value] : json.AsObject()) map.Set(FromJson<Key>(key), FromJson<Value>(value));
    }
};

}  // namespace qm
