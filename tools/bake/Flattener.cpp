/*
 * Copies one sprite into a fresh document in which nothing refers to the source files any more.
 * Flatten sets up a group with the root's attributes, and Copy then walks down the tree, calling
 * CopyAttributes for each element and CopyUse or CopyChildren for what lies inside. Whatever is
 * reached through url() or href goes through Define, which puts its own copy under the shared defs
 * node. The Context travels down by value, so what a subtree changes does not reach its
 * neighbours.
 */
#include "bake/Flattener.h"

#include <fmt/format.h>
#include <algorithm>
#include <sstream>

namespace qm {
namespace {

// Depth counts nested elements, uses and definitions alike, so a circle of references stops here
// instead of exhausting the stack. Honest nesting beyond this fails with the same message.
constexpr int MaxDepth = 64;

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    return std::ranges::find(names, name) != names.end();
}

// These attributes are left out of the copy. An id in particular must not be copied, since an
// element that is used twice would then appear with the same id twice.
bool IsOurs(std::string_view attribute) {
    return attribute.starts_with("xmlns") || IsOneOf(attribute, {"id", "class", "set", "box", "pivot", "border", "ppu",
                                                                 "repeat", "palette", "sheet", "together"});
}

// Replaces an existing value, so whatever is assigned last wins. CopyAttributes and Flatten build
// on that.
void Assign(pugi::xml_node node, const char* name, const std::string& value) {
    pugi::xml_attribute existing = node.attribute(name);
    (existing ? existing : node.append_attribute(name)).set_value(value.c_str());
}

}  // namespace

bool Flattener::DrawsNothingWhereItStands(std::string_view element) {
    return IsOneOf(element, {"defs", "style", "variant", "symbol", "clipPath", "mask", "pattern", "marker", "filter",
                             "linearGradient", "radialGradient", "title", "desc"});
}

std::string Flattener::Flatten(const ArtElement& sprite, const Variables& variables) {
    pugi::xml_document document;
    // Points into the local document, so Define may run only while Flatten does. The count starts
    // again at 0, so ids do not depend on sprites flattened earlier.
    _definitions = document.append_child("defs");
    _definitionCount = 0;

    const ArtElement root{sprite.Source, sprite.Source->Root()};
    const Context context{.Values = &variables};
    const pugi::xml_node group = document.append_child("g");
    // Defaults, set before the root's attributes so that the root can override them.
    Assign(group, "stroke-linecap", "round");
    Assign(group, "stroke-linejoin", "round");
    CopyAttributes(root, group, context);
    // The group already carries the root's attributes, so for the root only its children are left
    // to copy.
    if (sprite.Node == root.Node) {
        CopyChildren(root, group, context);
    } else {
        Copy(sprite, group, context);
    }

    std::ostringstream text;
    document.print(text, "", pugi::format_raw);
    return text.str();
}

ArtElement Flattener::Resolve(const ArtElement& from, std::string_view reference) {
    const size_t hash = reference.find('#');
    // In "#Id" the file part is empty and means the same file. Without a '#' the whole text is the
    // file, and the reference then fails below because it names no element.
    const std::string_view file = reference.substr(0, hash);
    const ArtSource* source = file.empty() ? from.Source : _library.Find(file);
    if (!source) from.Fail(fmt::format("there is no drawing '{}'", file));
    _inputs.insert(source->File());

    const pugi::xml_node node = hash == reference.npos ? pugi::xml_node() : source->Find(reference.substr(hash + 1));
    if (!node) from.Fail(fmt::format("'{}' names no element", reference));
    return {source, node};
}

ArtElement Flattener::TargetOf(const ArtElement& use, const Variables& variables) {
    const char* reference = use.Node.attribute("href").as_string(use.Node.attribute("xlink:href").value());
    return Resolve(use, variables.Expand(use, reference));
}

void Flattener::CopyChildren(const ArtElement& element, pugi::xml_node parent, const Context& context) {
    for (const pugi::xml_node child : element.Node.children()) {
        // Text and other nodes that are not elements are copied unchanged, without expanding
        // variables.
        if (child.type() != pugi::node_element) {
            parent.append_copy(child);
        } else if (!DrawsNothingWhereItStands(child.name())) {
            Copy({element.Source, child}, parent, context);
        }
    }
}

pugi::xml_node Flattener::Copy(const ArtElement& element, pugi::xml_node parent, Context context) {
    if (++context.Depth > MaxDepth) element.Fail("this element contains itself");

    Variables values;
    // Taken out of the context, so that what a use has set reaches its direct target and not the
    // target's children.
    Variables passed = context.Passed ? *std::exchange(context.Passed, nullptr) : Variables();
    if (element.Node.attribute("set")) {
        values = *context.Values;
        passed.FillFrom(values.Declare(element, passed));
        // Points to a local of this call, which lasts until the whole subtree has been copied.
        context.Values = &values;
    }

    const bool isGroup = element.Is("g") || element.Is("use");
    pugi::xml_node copy = parent.append_child(isGroup ? "g" : element.Is("symbol") ? "svg" : element.Node.name());
    CopyAttributes(element, copy, context);
    if (element.Is("use")) {
        // The shift comes after the element's own transform, as SVG defines it for x and y.
        // "scale(2)" with x = 3 becomes "scale(2) translate(3 0)" and moves the content by 6.
        Assign(copy, "transform",
               fmt::format("{} translate({} {})", copy.attribute("transform").value(), copy.attribute("x").as_float(),
                           copy.attribute("y").as_float()));
    }
    if (context.IsInClipPath) {
        context.Transform += copy.attribute("transform").value();
        if (isGroup) {
            // The group's copy goes and the parent takes its place, so the children land directly
            // in the clip path. A group with "translate(10 0)" around a shape with "scale(2)"
            // leaves the shape with "translate(10 0)scale(2)".
            parent.remove_child(std::exchange(copy, parent));
        } else if (!context.Transform.empty()) {
            Assign(copy, "transform", context.Transform);
        }
    }
    // Set after the step above, so that the clip path keeps its own transform and only what lies
    // inside it is flattened.
    context.IsInClipPath |= element.Is("clipPath");

    if (element.Is("use")) {
        CopyUse(element, copy, context, passed);
    } else {
        CopyChildren(element, copy, context);
    }
    return copy;
}

void Flattener::CopyUse(const ArtElement& use, pugi::xml_node group, Context context, const Variables& passed) {
    const ArtElement target = TargetOf(use, *context.Values);
    Variables values;
    // An element from another file may need variables that its own root declares, so these are
    // declared on top of a copy of the caller's.
    if (target.Source != use.Source) {
        values = *context.Values;
        values.Declare({target.Source, target.Source->Root()}, *context.Values);
        context.Values = &values;
    }
    context.Passed = &passed;
    const pugi::xml_node shown = Copy(target, group, context);
    if (!target.Is("symbol")) return;
    // The size given on the use belongs to the symbol, which has become a nested svg; on the group
    // it would have no effect.
    for (const char* side : {"width", "height"}) {
        if (const auto length = group.attribute(side)) Assign(shown, side, length.value());
    }
}

void Flattener::CopyAttributes(const ArtElement& element, pugi::xml_node copy, const Context& context) {
    const ArtSource* look = _library.Look();
    for (const std::string& name :
         SplitWords(context.Values->Expand(element, element.Node.attribute("class").value()))) {
        const Declarations* own = element.Source->FindClass(name);
        // A class of the file hides the one of the same name in the look; the two are not merged.
        const Declarations* rule = own || !look ? own : look->FindClass(name);
        if (!rule) element.Fail(fmt::format("there is no class '{}'", name));
        for (const auto& [property, value] : *rule) SetAttribute(element, copy, property, value, context);
    }
    // Attributes come after classes and so override them, unlike in CSS. Of two classes that set
    // the same property, the one named later wins.
    for (const pugi::xml_attribute attribute : element.Node.attributes()) {
        const std::string name = attribute.name();
        if (name == "href" || name == "xlink:href") {
            if (!element.Is("use")) Assign(copy, "href", "#" + Define(element, attribute.value(), context));
        } else if (!IsOurs(name)) {
            SetAttribute(element, copy, name, attribute.value(), context);
        }
    }
}

void Flattener::SetAttribute(const ArtElement& element, pugi::xml_node copy, const std::string& name,
                             std::string_view value, const Context& context) {
    std::string text = context.Values->Expand(element, value);
    // Each reference is replaced by the id of a new copy: "url(#Glow)" becomes "url(#d0)".
    // Variables are expanded before this, so they may supply the reference.
    for (size_t start = 0; (start = text.find("url(", start)) != text.npos;) {
        start += 4;
        const size_t length = text.find(')', start) - start;
        text.replace(start, length, "#" + Define(element, text.substr(start, length), context));
    }
    Assign(copy, name.c_str(), text);
}

std::string Flattener::Define(const ArtElement& from, std::string_view reference, const Context& context) {
    // Taken before the copy is made, because copying may define more and move the count on.
    const std::string id = fmt::format("d{}", _definitionCount++);
    // Each reference gets its own copy, since the variables may differ from one use to the next.
    // Clip path state and transforms start afresh, but the depth carries on, so definitions that
    // refer to each other in a circle are still stopped.
    Assign(Copy(Resolve(from, reference), _definitions, {.Values = context.Values, .Depth = context.Depth}), "id", id);
    return id;
}

}  // namespace qm
