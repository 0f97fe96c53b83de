#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

/// A version of the game, such as 1.10.0.
struct SemVer {
    int Major = 0;
    int Minor = 0;
    int Patch = 0;

    /// Exactly three runs of digits apart by dots, and nothing else.
    static std::optional<SemVer> TryParse(std::string_view text);
    std::string ToString() const;

    auto operator<=>(const SemVer&) const = default;
};

}  // namespace qm
