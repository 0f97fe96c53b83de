/*
 * Turns XML text into a tree of nodes that own their strings, each marked with its file and line.
 * Load reads a resource through the cache and hands it to Parse, where pugixml builds its document
 * and a Reader copies that, each parent before its children. The copying follows document order
 * because the Reader's line count only moves forward.
 */
#include "engine/templates/XmlNode.h"

#include <fmt/format.h>
#include <algorithm>
#include <pugixml.hpp>

#include "core/Error.h"
#include "engine/Resources.h"

namespace qm {
namespace {

constexpr int DeepestNesting = 100;

class Reader {
public:
    Reader(std::string_view xml, std::string_view path) : _xml(xml), _path(path) {}

    /// Offsets must be asked for in rising order.
    std::string Where(size_t offset) {
        // Counts on from the last offset, so a whole file is scanned just once; an earlier offset
        // would get the later line.
        for (; _offset < std::min(offset, _xml.size()); ++_offset) _line += _xml[_offset] == '\n';
        return fmt::format("{}.xml:{}", _path, _line);
    }

    XmlNode Read(pugi::xml_node element, int depth) {
        XmlNode node{element.name(), Where(element.offset_debug())};
        // The root is at depth 0, so depth 100 still passes and 101 throws, which bounds the
        // recursion.
        if (depth > DeepestNesting) throw FormatError(node.Where + ": elements are nested too deeply");
        for (const auto attribute : element.attributes()) node.Set({attribute.name(), attribute.value(), node.Where});
        for (const auto child : element.children()) {
            // The default parse drops comments and blank text, so neither ends up here.
            if (child.type() != pugi::node_element) throw FormatError(node.Where + ": text belongs in an attribute");
            node.Children.push_back(Read(child, depth + 1));
        }
        return node;
    }

private:
    std::string_view _xml;
    std::string_view _path;
    size_t _offset = 0;
    int _line = 1;
};

}  // namespace

std::shared_ptr<const XmlNode> XmlNode::Load(std::string_view path) {
    return Resources::Cached<const XmlNode>(path, [path] {
        const auto xml = Resources::Read(path, ".xml");
        return xml ? std::make_shared<XmlNode>(Parse(*xml, path)) : nullptr;
    });
}

XmlNode XmlNode::Parse(std::string_view xml, std::string_view path) {
    Reader reader(xml, path);
    pugi::xml_document document;
    const auto result = document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!result) throw FormatError(reader.Where(result.offset) + ": " + result.description());
    return reader.Read(document.document_element(), 0);
}

const XmlAttribute* XmlNode::Find(std::string_view name) const {
    const auto found = std::ranges::find(Attributes, name, &XmlAttribute::Name);
    return found == Attributes.end() ? nullptr : &*found;
}

void XmlNode::Set(XmlAttribute attribute) {
    // A replaced attribute moves to the end, and of duplicates in one element the last wins.
    std::erase_if(Attributes, [&](const XmlAttribute& old) { return old.Name == attribute.Name; });
    Attributes.push_back(std::move(attribute));
}

}  // namespace qm
