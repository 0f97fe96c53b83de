#pragma once

#include <string>
#include <string_view>

#include "core/Handle.h"

namespace qm {

class TextField;

/// What a cat may be called.
namespace CatNameInputRules {

/// In UTF-16 units.
inline constexpr int MaxLength = 16;
inline constexpr char32_t ZeroWidthJoiner = 0x200D;

void Apply(const Handle<TextField>& field);
/// Anything that can be seen, and the joiner that holds an emoji together.
bool IsAllowed(char32_t character);
/// The name to store: trimmed, and cut between characters.
std::string Normalize(std::string_view catName);

}  // namespace CatNameInputRules
}  // namespace qm
