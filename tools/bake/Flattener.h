#pragma once

#include <filesystem>
#include <pugixml.hpp>
#include <set>
#include <string>

#include "bake/ArtSource.h"
#include "bake/Variables.h"

namespace qm {

/// Turns an element of ours into plain SVG that stands alone: variables, classes, `<use>` and references all resolved.
class Flattener {
public:
    /// Every file that it looks into is added to `inputs`.
    Flattener(ArtLibrary& library, std::set<std::filesystem::path>& inputs) : _library(library), _inputs(inputs) {}

    static bool DrawsNothingWhereItStands(std::string_view element);

    /// The content of an `<svg>` that draws `sprite`, which is a file's root or one of its children.
    std::string Flatten(const ArtElement& sprite, const Variables& variables);
    /// The element that a reference such as "#Id" or "Folder/File#Id" names.
    ArtElement Resolve(const ArtElement& from, std::string_view reference);
    /// What a `<use>` shows.
    ArtElement TargetOf(const ArtElement& use, const Variables& variables);

private:
    struct Context {
        const Variables* Values = nullptr;
        /// What the `<use>` that leads to this very element has set.
        const Variables* Passed = nullptr;
        /// A clip path may hold no groups, so there their transforms are handed down to the shapes.
        bool IsInClipPath = false;
        std::string Transform;
        int Depth = 0;
    };

    void CopyChildren(const ArtElement& element, pugi::xml_node parent, const Context& context);
    pugi::xml_node Copy(const ArtElement& element, pugi::xml_node parent, Context context);
    void CopyUse(const ArtElement& use, pugi::xml_node group, Context context, const Variables& passed);
    void CopyAttributes(const ArtElement& element, pugi::xml_node copy, const Context& context);
    void SetAttribute(const ArtElement& element, pugi::xml_node copy, const std::string& name, std::string_view value,
                      const Context& context);
    /// Copies a gradient, clip path or the like with the variables in force, and returns the copy's id.
    std::string Define(const ArtElement& from, std::string_view reference, const Context& context);

    ArtLibrary& _library;
    std::set<std::filesystem::path>& _inputs;
    pugi::xml_node _definitions;
    int _definitionCount = 0;
};

}  // namespace qm
