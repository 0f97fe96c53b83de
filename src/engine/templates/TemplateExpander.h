#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/templates/XmlNode.h"

namespace qm {

/// One object of a template, with includes, parameters and styles worked out.
struct ObjectNode {
    std::string Name;
    /// The attributes that every object has: its transform, layer and activity.
    XmlNode Own;
    /// The tag of the component that takes any other attribute written on the object.
    std::string MainComponent;
    /// Each is named by its tag; its children are records.
    std::vector<XmlNode> Components;
    std::vector<ObjectNode> Children;
    /// Where among the children an including template's objects go.
    int SlotIndex = -1;
};

/// Throws with the file and line of what is wrong.
ObjectNode ExpandTemplate(const XmlNode& root, std::string_view path);

}  // namespace qm
