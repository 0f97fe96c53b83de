#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct XmlAttribute {
    std::string Name;
    std::string Value;
    /// "file:line" of its element, which it keeps wherever includes and styles carry it.
    std::string Where;
};

/// An XML element that remembers where it was written.
struct XmlNode {
    /// The root of an XML resource; none when it is missing or, with a logged error, malformed.
    static std::shared_ptr<const XmlNode> Load(std::string_view path);
    /// Throws with the file and line.
    static XmlNode Parse(std::string_view xml, std::string_view path);

    const XmlAttribute* Find(std::string_view name) const;
    /// Adds the attribute, in place of any of the same name.
    void Set(XmlAttribute attribute);

    std::string Tag;
    std::string Where;
    std::vector<XmlAttribute> Attributes;
    std::vector<XmlNode> Children;
};

}  // namespace qm
