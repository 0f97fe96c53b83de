/*
 * Parses SVG files and makes their elements reachable by id and their style rules by class name.
 * An ArtSource reads its text, checks the root and indexes the whole tree while it is constructed;
 * after that its lookups change nothing. ArtLibrary lists the files of the assets folder at once
 * but parses each one when Open or Find first asks for it, and keeps the result. Problems in a
 * file are thrown as FormatError with the file and line.
 */
#include "bake/ArtSource.h"

#include <fmt/format.h>
#include <algorithm>
#include <sstream>

#include "core/Error.h"
#include "core/Files.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == text.npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
}

/// Removes the text up to and including the separator, and returns what came before it.
std::string_view TakeUntil(std::string_view& text, char separator) {
    // Without a separator the head is the whole text and the text becomes empty, so loops that
    // call this come to an end. "a:b" returns "a" and leaves "b".
    const std::string_view head = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(head.size() + 1, text.size()));
    return Trimmed(head);
}

std::string WithoutComments(std::string css) {
    for (size_t start; (start = css.find("/*")) != css.npos;) {
        const size_t end = css.find("*/", start);
        css.erase(start, end == css.npos ? end : end + 2 - start);
    }
    return css;
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view text) {
    std::string spaced(text);
    std::ranges::replace(spaced, ',', ' ');
    std::istringstream stream(spaced);
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

// The text is read through _file, because the parameter has been moved from by then; this relies
// on _file being declared before _text. The text is kept so that Locate can count lines in it.
ArtSource::ArtSource(fs::path file, std::string resourcePath)
    : _file(std::move(file)), _resourcePath(std::move(resourcePath)), _text(ReadFile(_file)) {
    if (const auto result = _document.load_buffer(_text.data(), _text.size()); !result) {
        throw FormatError(fmt::format("{}: error: {}", Locate(result.offset), result.description()));
    }
    if (std::string_view(Root().name()) != "svg") Fail(Root(), "the root must be <svg>");
    Index(Root());
}

void ArtSource::Index(pugi::xml_node element) {
    const std::string_view name = element.name();
    if (name == "style") ReadStyle(element);
    // The ids of variants stay out of the index, so they may repeat and Find does not return them.
    if (const auto id = element.attribute("id"); id && name != "variant") {
        if (!_elementsById.emplace(id.value(), element).second) {
            Fail(element, fmt::format("the id '{}' is used twice", id.value()));
        }
    }
    for (const pugi::xml_node child : element.children()) Index(child);
}

void ArtSource::ReadStyle(pugi::xml_node style) {
    const std::string css = WithoutComments(style.text().get());
    for (std::string_view rest = css; !Trimmed(rest).empty();) {
        const std::vector<std::string> selectors = SplitWords(TakeUntil(rest, '{'));
        const Declarations rule = ParseDeclarations(style, TakeUntil(rest, '}'));
        for (const std::string& selector : selectors) {
            if (!selector.starts_with('.')) Fail(style, fmt::format("'{}' is not a class selector", selector));
            // A class with several rules collects their declarations in reading order. Flattener
            // assigns them one after the other, so the last value of a property wins.
            Declarations& declarations = _classes[selector.substr(1)];
            declarations.insert(declarations.end(), rule.begin(), rule.end());
        }
    }
}

Declarations ArtSource::ParseDeclarations(pugi::xml_node node, std::string_view text) const {
    Declarations declarations;
    while (!text.empty()) {
        std::string_view entry = TakeUntil(text, ';');
        if (entry.empty()) continue;
        // Checked first, because TakeUntil would take an entry without a colon for a name with an
        // empty value. The split is at the first colon, so a value may contain more of them.
        if (entry.find(':') == entry.npos) Fail(node, fmt::format("expected 'name: value', not '{}'", entry));
        const std::string_view name = TakeUntil(entry, ':');
        declarations.emplace_back(name, Trimmed(entry));
    }
    return declarations;
}

pugi::xml_node ArtSource::Find(std::string_view id) const {
    const auto found = _elementsById.find(id);
    return found == _elementsById.end() ? pugi::xml_node() : found->second;
}

const Declarations* ArtSource::FindClass(std::string_view name) const {
    const auto found = _classes.find(name);
    return found == _classes.end() ? nullptr : &found->second;
}

std::string ArtSource::Locate(ptrdiff_t offset) const {
    const auto end = _text.begin() + std::clamp<ptrdiff_t>(offset, 0, std::ssize(_text));
    return fmt::format("{}:{}", _file.string(), std::count(_text.begin(), end, '\n') + 1);
}

void ArtSource::Fail(pugi::xml_node node, std::string_view problem) const {
    throw FormatError(fmt::format("{}: error: {}", Locate(node), problem));
}

// The canonical form lets ContactSheet compare these paths with its own canonical ones, piece by
// piece. It throws when the folder does not exist.
ArtLibrary::ArtLibrary(fs::path assets) : _folder(fs::canonical(assets)) {
    for (const auto& entry : fs::recursive_directory_iterator(_folder)) {
        if (entry.path().extension() == ".svg") _files.emplace(ResourcePathOf(entry.path()), entry.path());
    }
}

std::string ArtLibrary::ResourcePathOf(const fs::path& file) const {
    // Drops the extension and the first folder: "Shop/UI/Coin.svg" becomes "UI/Coin". A file
    // directly under the assets folder keeps its bare name.
    const std::string path = file.lexically_relative(_folder).replace_extension().generic_string();
    const size_t featureEnd = path.find('/');
    return featureEnd == path.npos ? path : path.substr(featureEnd + 1);
}

std::vector<fs::path> ArtLibrary::Drawings() const {
    std::vector<fs::path> drawings;
    for (const auto& [path, file] : _files) {
        if (!file.filename().string().starts_with('_')) drawings.push_back(file);
    }
    std::ranges::sort(drawings);
    return drawings;
}

const ArtSource& ArtLibrary::Open(const fs::path& file) {
    // If parsing throws, the entry stays null and the next call tries again. The pointer keeps a
    // source at one address while the map grows, which matters because ArtElement holds on to it.
    std::unique_ptr<ArtSource>& source = _sources[file];
    if (!source) source = std::make_unique<ArtSource>(file, ResourcePathOf(file));
    return *source;
}

const ArtSource* ArtLibrary::Find(std::string_view resourcePath) {
    // Two features may hold the same path as long as nobody refers to it; the clash is an error
    // only when it is looked up.
    if (_files.count(resourcePath) > 1) {
        throw FormatError(fmt::format("error: more than one feature has a drawing named '{}'", resourcePath));
    }
    const auto found = _files.find(resourcePath);
    return found == _files.end() ? nullptr : &Open(found->second);
}

}  // namespace qm
