/*
 * Loads templates through the resource cache and expands each before it is stored, so that
 * `ObjectBuilder` can make many instances from one shared tree, and reads settings that belong to
 * no object.
 */
#include "engine/templates/Template.h"

#include "engine/templates/ObjectBuilder.h"
#include "engine/templates/TemplateExpander.h"

namespace qm {

TemplateRef Template::Load(std::string_view path) {
    return Resources::Cached<const Template>(path, [path]() -> TemplateRef {
        const auto xml = Resources::Read(path, ".xml");
        return xml ? Parse(*xml, path) : nullptr;
    });
}

TemplateRef Template::Parse(std::string_view xml, std::string_view path) {
    return std::make_shared<Template>(std::make_shared<ObjectNode>(ExpandTemplate(XmlNode::Parse(xml, path), path)));
}

const std::string& Template::Name() const {
    return _root->Name;
}

Handle<SceneObject> Template::Instantiate(ObjectRef parent, const std::function<void(SceneObject&)>& prepare) const {
    return ObjectBuilder::Instantiate(*this, parent, prepare);
}

bool detail::ReadSettings(std::string_view path, const std::function<void(Fields&)>& bind) {
    const auto node = XmlNode::Load(path);
    if (node) ObjectBuilder::ApplySettings(*node, bind);
    // False means that there was no node to read, and `LoadSettings` then gives null instead of a
    // default `T`.
    return node != nullptr;
}

}  // namespace qm
