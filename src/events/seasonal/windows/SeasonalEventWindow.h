#pragma once

#include <optional>
#include <string>

#include "core/async/Task.h"
#include "data/types/GameItem.h"
#include "engine/render/image/Sprite.h"
#include "events/pinball/SummerPinballEventLogic.h"
#include "events/seasonal/windows/SeasonalEventShell.h"
#include "events/spooky/SpookyCatTownEventLogic.h"

namespace qm {

/// The shell with one event's rules behind it: its missions, its shop and its milestone track.
template <class Logic>
class SeasonalEventWindow : public SeasonalEventShell {
public:
    using Mission = typename Logic::Mission;
    using Milestone = typename Logic::Milestone;
    using ShopItem = typename Logic::ShopItem;
    using RewardType = decltype(Milestone::RewardType);
    using MissionType = decltype(Mission::MissionType);

    static Logic& Rules();
    /// The beach balls or the baskets: the event's own token, which is no item of the purse.
    static constexpr bool IsEventTokenReward(RewardType type) {
        if constexpr (std::is_same_v<Logic, SummerPinballEventLogic>) {
            return type == RewardType::BeachBall;
        } else {
            return type == RewardType::Basket;
        }
    }

    void RefreshHud() override;
    void RefreshMilestones() override;
    void RefreshMilestoneGauge() override;
    void RefreshMissionCells() override;
    void RefreshShopCells() override;

    // Rewards as items, pictures and names.
    std::optional<GameItem> ResolveRewardPreviewItem(RewardType type, int rewardIndex, int amount) const;
    /// The preview item, or the event's token for a reward of tokens.
    std::optional<GameItem> ResolveRewardDisplayItem(RewardType type, int rewardIndex, int amount) const;
    SpriteRef ResolveRewardIcon(RewardType type, int rewardIndex) const;
    std::string ResolveRewardName(RewardType type, int rewardIndex) const;
    /// From a point of the screen to the item's counter; nothing for an amount that grants nothing.
    static void PlayRewardCollectEffect(const std::optional<GameItem>& reward, Vec2 start);

    // Missions.
    std::string ResolveMissionTitle(int missionIndex) const;
    SpriteRef ResolveMissionIcon(MissionType type) const;
    void HandleMissionClaimClicked(int missionIndex);
    void HandleMissionShortcutClicked(int missionIndex);
    static std::optional<LiveOpsMissionShortcut> ShortcutOf(MissionType type);
    bool IsMissionShortcutAvailable(MissionType type) const { return IsShortcutOpen(ShortcutOf(type)); }
    std::optional<FeatureType> TryGetLockedShortcutFeature(MissionType type) const {
        return ShortcutLockedFeature(ShortcutOf(type));
    }
    bool CanHandleMissionShortcut(MissionType type) const { return CanTakeShortcut(ShortcutOf(type)); }

    // The shop.
    std::vector<const ShopItem*> BuildVisibleShopItems(bool packageBought) const;
    void HandleShopBuyClicked(int shopItemIndex);
    bool ExecuteShopPurchase(int shopItemIndex);

protected:
    using SeasonalEventShell::SeasonalEventShell;

    void SubscribeLogicEvents() override;
    void UnsubscribeLogicEvents() override;
    void BeginShowing() override;
    void EndShowing() override;
    void RebuildMissionCells() override;
    void RebuildShopCells() override;
    int EventTokenCount() const override;
    int SeasonTokenCount() const override;
    bool HasClaimableMission() const override;

private:
    void RefreshMissionTabRedDot();
    void BindMissionCell(SeasonalMissionCell& cell, const Mission& mission);
    Vec2 ResolveMissionScreenPosition(int missionIndex) const;
    Vec2 ResolveShopCellScreenPosition(int shopItemIndex) const;
    Vec2 ResolveMilestoneScreenPosition(int threshold) const;
    void EnsureShopCellCount(int required);
    Task<> OpenShopPurchasePreviewAsync(int shopItemIndex);
    void PlayPurchaseFeedback(int shopItemIndex);
    void RefreshPackageArea();

    // The rules' events.
    void HandleSeasonTokenChanged(int balance);
    void HandleTokenChanged(int eventIndex);
    void HandleMilestoneGranted(int threshold, const Milestone& milestone);
    void HandleCycleReset();
    void HandleMissionProgressed(int missionIndex);
    void HandleMissionRewardClaimed(int missionIndex);
    void HandleShopPurchased(int shopItemIndex);
};

extern template class SeasonalEventWindow<SummerPinballEventLogic>;
extern template class SeasonalEventWindow<SpookyCatTownEventLogic>;

/// Summer Pinball: beach balls are shot across a beach board for seashells.
class LiveOpsEventWindow_5 final : public SeasonalEventWindow<SummerPinballEventLogic> {
public:
    static const SeasonalEventWindowTraits Traits5;
    LiveOpsEventWindow_5() : SeasonalEventWindow(Traits5) {}
};

/// Spooky Cat Town: a cat knocks on the doors of a moonlit street for candy.
class LiveOpsEventWindow_7 final : public SeasonalEventWindow<SpookyCatTownEventLogic> {
public:
    static const SeasonalEventWindowTraits Traits7;
    LiveOpsEventWindow_7() : SeasonalEventWindow(Traits7) {}
};

}  // namespace qm
