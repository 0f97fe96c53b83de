#include "ui/text/CatNameInputRules.h"

#include "core/text/Strings.h"
#include "core/text/Unicode.h"
#include "engine/canvas/controls/TextField.h"

namespace qm::CatNameInputRules {

void Apply(const Handle<TextField>& field) {
    if (!field) return;
    field->SetCharacterLimit(MaxLength);
    field->SetFilter(IsAllowed);
}

bool IsAllowed(char32_t character) {
    constexpr char32_t LineSeparator = 0x2028;
    constexpr char32_t ParagraphSeparator = 0x2029;
    if (character == LineSeparator || character == ParagraphSeparator || IsControl(character)) return false;
    // A flag's tag characters lie beyond the basic plane, and belong to their emoji.
    return character == ZeroWidthJoiner || character > 0xFFFF || !IsFormatCharacter(character);
}

std::string Normalize(std::string_view catName) {
    return TruncateUtf16(Trim(catName), MaxLength);
}

}  // namespace qm::CatNameInputRules
