#pragma once

#include <functional>
#include <string>

#include "core/Enum.h"

namespace qm {

/// The kinds of thing a player can earn. The names are stored in pending rewards and sent to analytics.
QM_ENUM(GameItemType, Coin, Gem, CatPlayAction, TileObject, AdSkipTicket, SeasonExp, Cat, LiveOpsToken, CatSkin, Buff,
        Feed, PeddlerCoin, MoleBuilder, ProfileFrame, ProfileNicknameTheme, TileObjectTheme, LiveOpsSeasonToken, Paint,
        FlowerRed, FlowerYellow, FlowerBlue, CatBusPass);

/// Why an item was earned or spent. The names are sent to analytics.
QM_ENUM(GameItemSource, Unknown, ShopPurchase, ArrowLevelClear, CatPlayActionClear, CatSkinPurchase, TileObjectPurchase,
        RegionUnlock, SeasonPassReward, SeasonPassBonusBank, SeasonPassLevelUnlock, WinStreakReward, LiveOpsReward,
        FeedHarvest, FeedingStation, StrayFeed, MoleWorkshopUpgrade, MoleWorkshopRepair, MoleWorkshopBuilder,
        MoleWorkshopDemolish, TownRankReward, NicknameChange, PiggybankPayout, PeddlerPurchase, InviteRefereeReward,
        InviteMissionReward, PeddlerResellClaim, PeddlerResellCancel, MailClaim, IapPurchase, PromotionFreeClaim,
        FeedConsume, CatFarewell, CatAdoption, LiveOpsPlay, PaintWorkshopPaint, FlowerExtract, PeddlerResellImmediate,
        CatBusReturn, CatBusLost, CatBusAbandon);

QM_ENUM(FlowerColor, Red, Yellow, Blue);

/// An amount of one kind of item: every reward, price and grant of the game is one.
struct GameItem {
    static constexpr int NoIndex = -1;

    GameItemType Type = GameItemType::Coin;
    int Amount = 0;       ///< For a duration item: days, or -1 for good.
    int Index = NoIndex;  ///< Which tile object, cat, event... for the kinds that have several.

    /// Rich text once the item rules are up; before that, "Coinx10" or "Catx1(#1000)".
    std::string ToString() const;
    /// The localised name once the item rules are up; before that, the name of the kind.
    std::string GetDisplayName() const;

    bool operator==(const GameItem&) const = default;

    using TextCallback = std::function<std::string(const GameItem&)>;
    static void SetTextCallbacks(TextCallback toRichText, TextCallback getDisplayName);
};

/// Whether the amount of this kind is a number of days and not a count.
constexpr bool IsDurationAmountItem(GameItemType type) {
    return type == GameItemType::ProfileFrame || type == GameItemType::ProfileNicknameTheme;
}

constexpr bool IsGrantableAmount(GameItemType type, int amount) {
    return IsDurationAmountItem(type) ? amount != 0 : amount > 0;
}

constexpr int ClampRewardAmount(GameItemType type, int amount) {
    return IsDurationAmountItem(type) || amount > 0 ? amount : 0;
}

GameItemType ToGameItemType(FlowerColor color);

}  // namespace qm
