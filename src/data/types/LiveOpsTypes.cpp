#include "data/types/LiveOpsTypes.h"

namespace qm {
namespace {

/// Apart from the two tokens, a seasonal reward kind has the name of its item type.
template <class Kind>
std::optional<GameItemType> ItemTypeOf(Kind kind) {
    if (kind == Kind::SeasonToken) return GameItemType::LiveOpsSeasonToken;
    if (!IsDefined(kind)) return std::nullopt;
    return ParseEnum<GameItemType>(EnumName(kind));
}

}  // namespace

std::optional<GameItemType> TryToGameItemType(SummerPinballRewardType kind) {
    return ItemTypeOf(kind);
}

std::optional<GameItemType> TryToGameItemType(SpookyCatTownRewardType kind) {
    return ItemTypeOf(kind);
}

int ClampRewardAmount(SummerPinballRewardType kind, int amount) {
    return ClampRewardAmount(ItemTypeOf(kind).value_or(GameItemType::Coin), amount);
}

int ClampRewardAmount(SpookyCatTownRewardType kind, int amount) {
    return ClampRewardAmount(ItemTypeOf(kind).value_or(GameItemType::Coin), amount);
}

}  // namespace qm
