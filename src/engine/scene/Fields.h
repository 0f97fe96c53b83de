#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Enum.h"
#include "core/Error.h"
#include "core/Handle.h"
#include "core/Math.h"

namespace qm {

class Fields;

// How the text of an attribute becomes a value; a bad one throws. Overload `ParseField` for a type of your own.

void ParseField(std::string_view text, bool& value);
void ParseField(std::string_view text, int& value);
void ParseField(std::string_view text, int64_t& value);
void ParseField(std::string_view text, float& value);
void ParseField(std::string_view text, double& value);
void ParseField(std::string_view text, Seconds& value);
void ParseField(std::string_view text, std::string& value);
/// Numbers apart by spaces. One number serves every axis; two leave a `Vec3`'s z as it was.
void ParseField(std::string_view text, Vec2& value);
void ParseField(std::string_view text, Vec3& value);
void ParseField(std::string_view text, Vec4& value);
void ParseField(std::string_view text, Vec2Int& value);
void ParseField(std::string_view text, Vec3Int& value);
/// "minX minY maxX maxY".
void ParseField(std::string_view text, Rect& value);
/// "#F2836B" or "coral", perhaps followed by an alpha: "ink 0.5".
void ParseField(std::string_view text, Color& value);

template <NamedEnum E>
void ParseField(std::string_view text, E& value) {
    const auto parsed = ParseEnum<E>(text, true);
    if (!parsed) throw FormatError(fmt::format("expected one of: {}", EnumDeclaration(E{})));
    value = *parsed;
}

/// A resource by its path, for any class with a static `Load(path)`.
template <class T>
    requires requires(std::string_view path) { T::Load(path); }
void ParseField(std::string_view text, std::shared_ptr<T>& value) {
    value = text.empty() ? nullptr : T::Load(text);
    if (!value && !text.empty()) throw NotFoundError("there is no such resource");
}

template <class T>
void ParseField(std::string_view text, std::optional<T>& value) {
    ParseField(text, value.emplace());
}

namespace detail {
std::vector<std::string> SplitFieldList(std::string_view text);
}

/// Items apart by "|".
template <class T>
void ParseField(std::string_view text, std::vector<T>& values) {
    values.clear();
    for (const std::string& item : detail::SplitFieldList(text)) ParseField(item, values.emplace_back());
}

/// The fields of a component or a record, as its `Bind` lists them. One list serves templates and copies.
/// The field "_priceText" is the attribute `priceText`.
class Fields {
public:
    /// A value. Without an attribute it keeps its default.
    template <class T>
    void Value(std::string_view name, T& value) {
        Add(name, &value, {.Parse = &ParseInto<T>, .Copy = &Assign<T>});
    }
    /// A value with a notation of its own: `parse` takes the text and gives the value.
    template <class T, class Parser>
    void Value(std::string_view name, T& value, Parser parse) {
        Add(name, &value, {.Copy = &Assign<T>}).CustomParse = [&value, parse](std::string_view text) {
            value = parse(text);
        };
    }

    /// An object or a component of the same template: the one that the attribute names, or else the nearest descendant
    /// named like the field ("PriceText"), or else a component of this very object. Finding none is a logged error.
    template <class T>
    void Required(std::string_view name, Handle<T>& reference) {
        Add(name, &reference, {.Link = &LinkOne<T>, .Copy = &CopyOne<T>, .IsRequired = true});
    }
    /// The same, without the last resort and without the error.
    template <class T>
    void Optional(std::string_view name, Handle<T>& reference) {
        Add(name, &reference, {.Link = &LinkOne<T>, .Copy = &CopyOne<T>});
    }
    /// Several: "Left|Right", or "Heart*" for every descendant whose name begins so.
    template <class T>
    void Required(std::string_view name, std::vector<Handle<T>>& references) {
        Add(name, &references, {.Link = &LinkMany<T>, .Copy = &CopyMany<T>, .IsRequired = true, .IsList = true});
    }
    template <class T>
    void Optional(std::string_view name, std::vector<Handle<T>>& references) {
        Add(name, &references, {.Link = &LinkMany<T>, .Copy = &CopyMany<T>, .IsList = true});
    }

    /// A struct with a public `Bind` of its own, set by a child element named like the field: `<fade time="0.3"/>`.
    template <class T>
    void Record(std::string_view name, T& record) {
        Add(name, &record, {.Open = &OpenOne<T>, .Copy = &CopyRecord<T>});
    }
    /// A list of such structs, one for each child element named like the field.
    template <class T>
    void Records(std::string_view name, std::vector<T>& records) {
        Add(name, &records, {.Open = &OpenMany<T>, .Copy = &CopyRecords<T>, .IsList = true});
    }

private:
    friend class ObjectBuilder;

    /// Gives the copy of an object or component that is being copied along, or null.
    using Remap = std::function<Shared*(const LifeToken&)>;

    struct Kind {
        void (*Parse)(std::string_view text, void* field) = nullptr;
        /// Takes `target` if it has the right type.
        bool (*Link)(void* field, Shared* target) = nullptr;
        /// Lists the fields of record `index` of `count`.
        void (*Open)(void* field, size_t index, size_t count, Fields& fields) = nullptr;
        void (*Copy)(void* to, void* from, const Remap& remap) = nullptr;
        bool IsRequired = false;
        bool IsList = false;
    };
    struct Field : Kind {
        std::string_view Name;
        void* Address;
        std::function<void(std::string_view)> CustomParse;
    };

    Field& Add(std::string_view name, void* address, const Kind& kind);
    void CopyFrom(const Fields& source, const Remap& remap);

    template <class T>
    static T& As(void* field) {
        return *static_cast<T*>(field);
    }
    template <class T>
    static void ParseInto(std::string_view text, void* field) {
        ParseField(text, As<T>(field));
    }
    template <class T>
    static void Assign(void* to, void* from, const Remap&) {
        As<T>(to) = As<T>(from);
    }
    template <class T>
    static bool LinkOne(void* field, Shared* target) {
        T* typed = dynamic_cast<T*>(target);
        if (typed) As<Handle<T>>(field) = {typed, target->Life()};
        return typed != nullptr;
    }
    template <class T>
    static void CopyOne(void* to, void* from, const Remap& remap) {
        if (!LinkOne<T>(to, remap(As<Handle<T>>(from).Life()))) Assign<Handle<T>>(to, from, remap);
    }
    template <class T>
    static bool LinkMany(void* field, Shared* target) {
        return dynamic_cast<T*>(target) && LinkOne<T>(&As<std::vector<Handle<T>>>(field).emplace_back(), target);
    }
    template <class T>
    static void CopyMany(void* to, void* from, const Remap& remap) {
        for (auto& copy : As<std::vector<Handle<T>>>(to) = As<std::vector<Handle<T>>>(from)) {
            LinkOne<T>(&copy, remap(copy.Life()));
        }
    }
    template <class T>
    static void OpenOne(void* field, size_t, size_t, Fields& fields) {
        As<T>(field).Bind(fields);
    }
    template <class T>
    static void OpenMany(void* field, size_t index, size_t count, Fields& fields) {
        if (index == 0) As<std::vector<T>>(field) = std::vector<T>(count);
        As<std::vector<T>>(field)[index].Bind(fields);
    }
    template <class T>
    static void CopyRecord(void* to, void* from, const Remap& remap) {
        Fields target, source;
        As<T>(to).Bind(target);
        As<T>(from).Bind(source);
        target.CopyFrom(source, remap);
    }
    template <class T>
    static void CopyRecords(void* to, void* from, const Remap& remap) {
        auto& sources = As<std::vector<T>>(from);
        auto& targets = As<std::vector<T>>(to) = std::vector<T>(sources.size());
        for (size_t i = 0; i < sources.size(); ++i) CopyRecord<T>(&targets[i], &sources[i], remap);
    }

    std::vector<Field> _fields;
};

}  // namespace qm
