#pragma once

#include <map>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace qm {

class ArtSource;

/// An element and the file it stands in.
struct ArtElement {
    const ArtSource* Source = nullptr;
    pugi::xml_node Node;

    bool Is(std::string_view name) const { return name == Node.name(); }
    [[noreturn]] void Fail(std::string_view problem) const;
};

/// The values of `$name` at one place in a drawing.
class Variables {
public:
    /// Replaces every variable in an attribute of `element`.
    std::string Expand(const ArtElement& element, std::string_view text) const;

    void Set(const std::string& name, std::string value) { _values[name] = std::move(value); }
    /// Takes the element's `set`, except the names that `kept` holds. Returns the values that it took.
    Variables Declare(const ArtElement& element, const Variables& kept = {});
    /// Takes those of `other` that have no value here.
    void FillFrom(const Variables& other) { _values.insert(other._values.begin(), other._values.end()); }

private:
    std::map<std::string, std::string, std::less<>> _values;
};

}  // namespace qm
