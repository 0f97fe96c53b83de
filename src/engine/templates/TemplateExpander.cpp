/*
 * Rewrites template XML into a tree of `ObjectNode`s in which styles, parameters, includes,
 * overrides and slots have been worked out. `Expand` handles one element: it merges in the styles,
 * starts from a bare object, a component or an included template, and lets `Apply` add what the
 * element itself says. `Include` loads a template, fills in its parameters and calls `Expand`
 * again one level deeper. Because `Apply` comes after the include, the user of a template has the
 * last word over it.
 */
#include "engine/templates/TemplateExpander.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "core/Error.h"
#include "core/text/Strings.h"
#include "engine/Resources.h"
#include "engine/scene/Component.h"

namespace qm {
namespace {

// Cycles are caught by depth alone: levels 0 to 24 pass and 25 fails. Styles and includes are
// counted separately.
constexpr int DeepestInclusion = 24;
// `ObjectBuilder::Build` binds these same names; one missing here would go to a component instead
// of the object.
constexpr std::string_view OwnAttributes[] = {"active", "layer", "position", "rotation", "scale"};

using Styles = std::map<std::string, XmlNode, std::less<>>;

[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
    throw FormatError(where + ": " + problem);
}

const std::string& RequiredAttribute(const XmlNode& element, const char* name) {
    const XmlAttribute* attribute = element.Find(name);
    if (!attribute) Fail(element.Where, fmt::format("<{}> needs '{}'", element.Tag, name));
    return attribute->Value;
}

const Styles& AllStyles() {
    const auto styles = Resources::Cached<const Styles>("Styles", [] {
        const auto all = std::make_shared<Styles>();
        for (const std::string& path : Resources::List("Styles/", ".xml")) {
            const auto sheet = XmlNode::Load(path);
            for (const XmlNode& style : sheet ? sheet->Children : std::vector<XmlNode>()) {
                if (!all->emplace(RequiredAttribute(style, "name"), style).second)
                    Fail(style.Where, "a second style of this name");
            }
        }
        return all;
    });
    if (!styles) throw FormatError("the style sheets are wrong");
    return *styles;
}

/// The element's attributes laid over those of its styles.
XmlNode Styled(const XmlNode& element, int depth = 0) {
    const XmlAttribute* names = element.Find("style");
    if (!names) return element;
    if (depth > DeepestInclusion) Fail(element.Where, "a style includes itself");

    // Children come from the element alone; those of a style are ignored. Styles are laid down
    // from left to right and the element's own attributes last, so with style="A B" a size in B
    // beats the one in A, and a size on the element beats both.
    XmlNode result{element.Tag, element.Where, {}, element.Children};
    for (const std::string& name : Split(names->Value, ' ', {.SkipEmpty = true})) {
        const auto style = AllStyles().find(name);
        if (style == AllStyles().end()) Fail(names->Where, "there is no style '" + name + "'");
        for (const XmlAttribute& attribute : Styled(style->second, depth + 1).Attributes) {
            if (attribute.Name != "name") result.Set(attribute);
        }
    }
    for (const XmlAttribute& attribute : element.Attributes) {
        if (attribute.Name != "style") result.Set(attribute);
    }
    return result;
}

/// `if="icon"` keeps an element only while that parameter is neither empty nor "false".
bool IsLeftOut(const XmlNode& element, const XmlNode& arguments) {
    // Only the exact text "false" counts, so "0" keeps the element. Naming an undeclared parameter
    // is an error, not a reason to leave the element out.
    const XmlAttribute* condition = element.Find("if");
    if (!condition) return false;
    const XmlAttribute* argument = arguments.Find(condition->Value);
    if (!argument) Fail(condition->Where, "there is no parameter " + condition->Value);
    return argument->Value.empty() || argument->Value == "false";
}

/// Replaces each "$parameter". An attribute that this leaves empty is dropped, as if it had not been written.
void Substitute(XmlNode& element, const XmlNode& arguments) {
    for (XmlAttribute& attribute : element.Attributes) {
        if (attribute.Name == "if") attribute.Name.clear();
        std::string& text = attribute.Value;
        for (size_t at = text.find('$'); at != text.npos; at = text.find('$', at)) {
            size_t end = at + 1;
            while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
            const XmlAttribute* argument = arguments.Find(text.substr(at + 1, end - at - 1));
            if (!argument) Fail(attribute.Where, "there is no parameter " + text.substr(at, end - at));
            text.replace(at, end - at, argument->Value);
            // Steps over the inserted value, so that a '$' in it is not taken for a parameter:
            // with a="x$" and b="y", "$a/$b" becomes "x$/$b" and then "x$/y".
            at += argument->Value.size();
            // Reached only after a replacement, so an attribute written as "" stays.
            if (text.empty()) attribute.Name.clear();
        }
    }
    std::erase_if(element.Attributes, [](const XmlAttribute& attribute) { return attribute.Name.empty(); });
    // Done before the recursion, so the parameters named inside a child that is left out are never
    // looked up.
    std::erase_if(element.Children, [&](const XmlNode& child) { return IsLeftOut(child, arguments); });
    for (XmlNode& child : element.Children) Substitute(child, arguments);
}

/// A template's root with its parameters filled in. Those that `use` gives are taken out of it.
XmlNode WithArguments(XmlNode root, XmlNode& use) {
    const auto declaration = std::ranges::find(root.Children, "Parameters", &XmlNode::Tag);
    if (declaration == root.Children.end()) return root;
    XmlNode arguments = std::move(*declaration);
    root.Children.erase(declaration);
    // The declaration holds the defaults. With size="10" declared, a use with size="20" and
    // title="Hi" sets the parameter to 20 and keeps only title, which is later applied to the
    // object itself.
    std::erase_if(use.Attributes, [&](const XmlAttribute& given) {
        if (!arguments.Find(given.Name)) return false;
        arguments.Set(given);
        return true;
    });
    Substitute(root, arguments);
    return root;
}

XmlNode& ComponentOf(ObjectNode& object, std::string_view tag, const std::string& where, bool addFirst = false) {
    // The reference lasts only until the next component is added, which can move the vector's
    // contents. With `addFirst` a new component stands ahead of the others and so is made and
    // bound before them.
    const auto found = std::ranges::find(object.Components, tag, &XmlNode::Tag);
    if (found != object.Components.end()) return *found;
    const auto place = addFirst ? object.Components.begin() : object.Components.end();
    return *object.Components.insert(place, XmlNode{std::string(tag), where});
}

XmlNode& MainComponentOf(ObjectNode& object, const std::string& where, const std::string& needed) {
    if (object.MainComponent.empty()) Fail(where, "'" + needed + "' belongs to no component of this object");
    return ComponentOf(object, object.MainComponent, where);
}

template <class Predicate>
ObjectNode* FindNode(ObjectNode& root, Predicate isWanted) {
    // Goes level by level, so of several matches the one nearest the root wins; the root itself is
    // tested too.
    std::vector<ObjectNode*> queue{&root};
    for (size_t i = 0; i < queue.size(); ++i) {
        if (isWanted(*queue[i])) return queue[i];
        for (ObjectNode& child : queue[i]->Children) queue.push_back(&child);
    }
    return nullptr;
}

ObjectNode Expand(const XmlNode& written, int depth);

void ApplyAttributes(ObjectNode& object, const XmlNode& element) {
    for (const XmlAttribute& attribute : element.Attributes) {
        const std::string_view implied = ComponentTypes::ImpliedBy(attribute.Name);
        if (attribute.Name == "name") {
            object.Name = attribute.Value;
        } else if (std::ranges::count(OwnAttributes, attribute.Name) > 0) {
            object.Own.Set(attribute);
        } else if (!implied.empty()) {
            ComponentOf(object, implied, attribute.Where, true).Set(attribute);
        } else {
            MainComponentOf(object, attribute.Where, attribute.Name).Set(attribute);
        }
    }
}

/// Writing a component that the object has already changes that one.
void ApplyComponent(ObjectNode& object, const XmlNode& element) {
    XmlNode& component = ComponentOf(object, element.Tag, element.Where);
    for (const XmlAttribute& attribute : element.Attributes) component.Set(attribute);
    // Attributes merge one by one, but records are replaced as a whole, and kept when none are
    // written.
    if (!element.Children.empty()) component.Children = element.Children;
}

void Apply(ObjectNode& object, const XmlNode& element, int depth);

void ApplyOverride(ObjectNode& object, XmlNode element, int depth) {
    ObjectNode* target = &object;
    // Each part is sought at any depth beneath the last one found: "List/Title" finds `List` and
    // then the nearest `Title` under it. Excluding `from` keeps an object from matching itself.
    for (const std::string& name : Split(RequiredAttribute(element, "target"), '/')) {
        const ObjectNode* from = target;
        target = FindNode(*target, [&](const ObjectNode& node) { return &node != from && node.Name == name; });
        if (!target) Fail(element.Where, "there is no object '" + name + "' to override");
    }
    std::erase_if(element.Attributes, [](const XmlAttribute& attribute) { return attribute.Name == "target"; });
    Apply(*target, element, depth);
}

void Apply(ObjectNode& object, const XmlNode& element, int depth) {
    ApplyAttributes(object, element);

    // What is written inside an included template goes to its slot.
    std::vector<ObjectNode> added;
    int newSlot = -1;
    for (const XmlNode& child : element.Children) {
        if (std::islower(static_cast<unsigned char>(child.Tag[0]))) {
            MainComponentOf(object, child.Where, child.Tag).Children.push_back(child);
        } else if (child.Tag == "Override") {
            // The objects in `added` are not in the tree yet, so an override reaches what the
            // included template brought, not the siblings written beside it.
            ApplyOverride(object, Styled(child), depth);
        } else if (child.Tag == "Slot") {
            newSlot = static_cast<int>(added.size());
        } else if (ComponentTypes::Find(child.Tag) && !child.Find("name")) {
            // Only without a name; a named component tag becomes a child object below.
            ApplyComponent(object, Styled(child));
        } else {
            added.push_back(Expand(child, depth));
        }
    }
    if (added.empty() && newSlot < 0) return;

    ObjectNode* slot = FindNode(object, [](const ObjectNode& node) { return node.SlotIndex >= 0; });
    ObjectNode& parent = slot ? *slot : object;
    // Say the slot is at 1, between Header and Footer, and A, a new slot and B are written. The
    // children become Header, A, B, Footer and the slot moves to 1 + 1 = 2, between A and B, for
    // the next user to fill. Without a new slot it is used up. With no slot to begin with, the
    // additions go to the end.
    const int index = slot ? slot->SlotIndex : static_cast<int>(parent.Children.size());
    parent.Children.insert(parent.Children.begin() + index, std::move_iterator(added.begin()),
                           std::move_iterator(added.end()));
    parent.SlotIndex = newSlot < 0 ? -1 : index + newSlot;
}

bool IsInclude(const XmlNode& element) {
    return element.Tag != "Object" && element.Tag != "Scene" && !ComponentTypes::Find(element.Tag);
}

/// A template whose root is an include takes that one's parameters too, so a variant need not declare them again.
void PassArgumentsOn(XmlNode& root, XmlNode& use) {
    // Emptying `use` keeps `Expand` from applying the same attributes again to the finished
    // object.
    for (XmlAttribute& given : std::exchange(use.Attributes, {})) root.Set(given);
}

ObjectNode Include(const std::string& path, XmlNode& use, int depth) {
    if (depth > DeepestInclusion) Fail(use.Where, "'" + path + "' includes itself");
    const auto root = XmlNode::Load(path);
    if (!root) Fail(use.Where, fmt::format("<{}> is no component, and there is no template '{}'", use.Tag, path));
    XmlNode filled = WithArguments(*root, use);
    if (IsInclude(filled)) PassArgumentsOn(filled, use);
    ObjectNode object = Expand(filled, depth + 1);
    // Only a default for a root without a name. "Kit/Panel" gives "Panel", and a path without a
    // slash is kept whole, as `npos + 1` is 0.
    if (!filled.Find("name")) object.Name = path.substr(path.rfind('/') + 1);
    return object;
}

void ClearSlots(ObjectNode& object) {
    object.SlotIndex = -1;
    for (ObjectNode& child : object.Children) ClearSlots(child);
}

bool HasSlot(const XmlNode& element) {
    return element.Tag == "Slot" || std::ranges::any_of(element.Children, HasSlot);
}

ObjectNode Expand(const XmlNode& written, int depth) {
    XmlNode element = Styled(written);
    ObjectNode object{element.Tag};
    if (element.Tag == "Include") {
        const std::string path = RequiredAttribute(element, "template");
        // Removed so that it is neither offered to the template as a parameter nor applied to the
        // object.
        std::erase_if(element.Attributes, [](const XmlAttribute& attribute) { return attribute.Name == "template"; });
        object = Include(path, element, depth);
    } else if (ComponentTypes::Find(element.Tag)) {
        object.MainComponent = element.Tag;
        ComponentOf(object, element.Tag, element.Where);
    } else if (element.Tag != "Object" && element.Tag != "Scene") {
        // A tag such as Panel stands for the template "Kit/Panel".
        object = Include("Kit/" + element.Tag, element, depth);
    }
    // Must come before the slots are cleared, since this is what fills them.
    Apply(object, element, depth);
    // An unused slot of something included is not this template's slot.
    if (!HasSlot(element)) ClearSlots(object);
    return object;
}

}  // namespace

ObjectNode ExpandTemplate(const XmlNode& root, std::string_view path) {
    XmlNode noArguments;
    // Nothing is given here, so each parameter takes its declared default.
    ObjectNode object = Expand(WithArguments(root, noArguments), 0);
    if (!root.Find("name")) object.Name = path.substr(path.rfind('/') + 1);
    return object;
}

}  // namespace qm
