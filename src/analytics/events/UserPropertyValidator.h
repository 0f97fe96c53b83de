#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

/// Holds a user property to the rules of the analytics service, which would drop it without a word.
struct UserPropertyValidator {
    /// Why the property is refused, or nothing. An empty value passes: it clears the property.
    static std::optional<std::string> FindError(std::string_view name, std::string_view value);
};

}  // namespace qm
