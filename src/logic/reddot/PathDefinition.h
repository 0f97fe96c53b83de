#pragma once

#include <fmt/format.h>
#include <initializer_list>
#include <string>
#include <string_view>

/// A red dot is addressed by a dotted path from the root, such as "Root.QuickMenu.Mailbox".
namespace qm::PathDefinition {

inline constexpr char Separator = '.';
inline constexpr std::string_view Root = "Root";

/// The elements must not name the root again.
std::string MakePathFromRoot(std::initializer_list<std::string_view> elements);

/// Appends names or numbers to a path.
template <class... Segments>
std::string ConcatenatePaths(std::string_view path, const Segments&... segments) {
    return (std::string(path) + ... + fmt::format("{}{}", Separator, segments));
}

}  // namespace qm::PathDefinition
