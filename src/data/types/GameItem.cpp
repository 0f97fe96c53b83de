/*
 * Turns game items into text and flower colours into item types. Both text methods use a callback
 * once SetTextCallbacks has installed one, and otherwise build the text from the enum name.
 */
#include "data/types/GameItem.h"

#include <fmt/format.h>

#include "core/Error.h"
#include "core/ProcessState.h"

namespace qm {
namespace {

struct ItemTextCallbacks {
    GameItem::TextCallback ToRichText;
    GameItem::TextCallback GetDisplayName;
};

ProcessState<ItemTextCallbacks> Callbacks;

}  // namespace

std::string GameItem::ToString() const {
    if (Callbacks->ToRichText) return Callbacks->ToRichText(*this);
    // A negative index means none and is left out of the text.
    if (Index < 0) return fmt::format("{}x{}", EnumName(Type), Amount);
    return fmt::format("{}x{}(#{})", EnumName(Type), Amount, Index);
}

std::string GameItem::GetDisplayName() const {
    return Callbacks->GetDisplayName ? Callbacks->GetDisplayName(*this) : EnumName(Type);
}

void GameItem::SetTextCallbacks(TextCallback toRichText, TextCallback getDisplayName) {
    *Callbacks = {std::move(toRichText), std::move(getDisplayName)};
}

GameItemType ToGameItemType(FlowerColor color) {
    switch (color) {
        case FlowerColor::Red: return GameItemType::FlowerRed;
        case FlowerColor::Yellow: return GameItemType::FlowerYellow;
        case FlowerColor::Blue: return GameItemType::FlowerBlue;
    }
    // Reached only by a value outside the three colours, such as one cast from an integer.
    throw OutOfRangeError("color");
}

}  // namespace qm
