#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "data/types/GameItem.h"
#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;
struct Sprite;

/// How a payment in gems was made up.
struct GemSpend {
    int Paid = 0;
    int Free = 0;
};

/// The gate through which items enter and leave the save, and how each kind of item is shown.
class GameItemLogic final : public RuleObject {
public:
    static constexpr std::string_view InsufficientAmountColorHex = "#FF4C4C";

    /// A frame or a nickname theme was granted: its kind and index.
    Event<GameItemType, int> OnProfileCosmeticEarned;

    /// Told the id of what the player has never owned before. They outlast a restart.
    static void SetOnTileObjectOwnedFirstTime(std::function<void(int)> hook);
    static void SetOnCatSkinOwnedFirstTime(std::function<void(int)> hook);

    /// Cats, tile objects and themes become pending rewards; the rest takes effect at once. False changes nothing.
    bool EarnGameItem(const GameItem& item, GameItemSource source, int paletteId = 0);
    bool EarnGameItem(PlayerSaveData& save, const GameItem& item, GameItemSource source, int paletteId = 0);
    /// False, changing nothing, when the player has too few.
    bool SpendGameItem(const GameItem& item, GameItemSource source);
    bool SpendGameItem(PlayerSaveData& save, const GameItem& item, GameItemSource source);
    /// As SpendGameItem with so many gems, telling how the payment was made up.
    std::optional<GemSpend> SpendGems(PlayerSaveData& save, int amount, GameItemSource source);
    /// Puts back gems that a payment took, each kind where it came from: paid gems given back stay paid. Told as an
    /// earning from the source, as any gems that come in are.
    void GiveBackGems(PlayerSaveData& save, const GemSpend& spend, GameItemSource source);
    /// Each item on its own; true when any went through.
    bool ApplyGameItems(const std::vector<GameItem>& items, GameItemSource source);
    bool SpendGameItems(const std::vector<GameItem>& items, GameItemSource source);

    /// Reports an item that left, or season tokens that came, without passing through here.
    void NotifySpent(const GameItem& item, GameItemSource source);
    /// What was paid for arrives even after its event has ended.
    static bool IsLiveOpsGrantAllowed(int eventIndex, GameItemSource source);
    void TrackLiveOpsSeasonTokenEarned(int eventIndex, int amount, GameItemSource source);

    /// Takes paid gems first.
    static std::optional<GemSpend> TrySpendGem(PlayerSaveData& save, int amount);
    /// How many the player holds, for the kinds that have a balance.
    static std::optional<int> TryGetOwnedAmount(const PlayerSaveData& save, const GameItem& item);
    static std::optional<int> TryGetOwnedAmount(const PlayerSaveData& save, GameItemType type);

    /// "Coins"
    static std::string GetDisplayName(const GameItem& item);
    /// "Coins 1,500", "Tabby x2"
    static std::string GetDisplayText(const GameItem& item);
    /// The tag of the kind's inline icon; empty when it has none.
    static std::string GetRichText(GameItemType type, int index = GameItem::NoIndex);
    /// The inline icon and the short amount, or else the display text.
    static std::string GetRichText(const GameItem& item);
    /// The same, with the amount in red when the player cannot pay it.
    static std::string GetPriceRichText(const PlayerSaveData* save, const GameItem& price);

    static std::string GetSpritePath(GameItemType type, int index = GameItem::NoIndex);
    static std::shared_ptr<const Sprite> GetSprite(GameItemType type, int index = GameItem::NoIndex);
    /// The icon in one palette where there is such a picture, else the plain icon.
    static std::shared_ptr<const Sprite> GetTileObjectPaletteSprite(int tileObjectId, int paletteId);
    /// The template that shows a theme, a frame or a nickname theme.
    static std::string GetPrefabPath(GameItemType type, int index);
    static bool IsMoveEffectItem(GameItemType type, int index);

private:
    bool Grant(PlayerSaveData& save, const GameItem& item, GameItemSource source, int paletteId);
    void AnnounceEarned(PlayerSaveData& save, const GameItem& item, GameItemSource source);
};

}  // namespace qm
