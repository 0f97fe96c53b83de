#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

/// The pairs of a text such as "fill: none; stroke: red".
using Declarations = std::vector<std::pair<std::string, std::string>>;

/// One parsed SVG file.
class ArtSource {
public:
    /// Throws when the file is not well formed.
    ArtSource(std::filesystem::path file, std::string resourcePath);

    const std::filesystem::path& File() const { return _file; }
    const std::string& ResourcePath() const { return _resourcePath; }
    pugi::xml_node Root() const { return _document.document_element(); }

    /// The element with that id, or an empty node.
    pugi::xml_node Find(std::string_view id) const;
    const Declarations* FindClass(std::string_view name) const;
    Declarations ParseDeclarations(pugi::xml_node node, std::string_view text) const;

    /// "file:line".
    std::string Locate(pugi::xml_node node) const { return Locate(node.offset_debug()); }
    [[noreturn]] void Fail(pugi::xml_node node, std::string_view problem) const;

private:
    std::string Locate(ptrdiff_t offset) const;
    void Index(pugi::xml_node element);
    void ReadStyle(pugi::xml_node style);

    std::filesystem::path _file;
    std::string _resourcePath;
    std::string _text;
    pugi::xml_document _document;
    std::map<std::string, pugi::xml_node, std::less<>> _elementsById;
    std::map<std::string, Declarations, std::less<>> _classes;
};

/// The SVG files of an assets folder, each parsed when first needed.
class ArtLibrary {
public:
    explicit ArtLibrary(std::filesystem::path assets);

    const std::filesystem::path& Folder() const { return _folder; }
    /// The files that hold sprites, in order: all but the libraries of shapes.
    std::vector<std::filesystem::path> Drawings() const;

    const ArtSource& Open(const std::filesystem::path& file);
    const ArtSource* Find(std::string_view resourcePath);
    /// The file whose variables and classes every other starts with, if there is one.
    const ArtSource* Look() { return Find("_Look"); }

private:
    std::string ResourcePathOf(const std::filesystem::path& file) const;

    std::filesystem::path _folder;
    std::multimap<std::string, std::filesystem::path, std::less<>> _files;
    std::map<std::filesystem::path, std::unique_ptr<ArtSource>> _sources;
};

/// The words of a text, split at white space and commas.
std::vector<std::string> SplitWords(std::string_view text);

}  // namespace qm
