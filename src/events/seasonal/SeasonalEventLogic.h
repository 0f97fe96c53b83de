#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "data/gamedata/GameDataFwd.h"
#include "data/gamedata/events/SeasonalEventData.h"
#include "data/savedata/events/SpookyCatTownProgress.h"
#include "data/savedata/events/SummerPinballProgress.h"
#include "logic/RuleObject.h"

namespace qm {

/// What the seasonal events share: daily missions, a cycle of milestones along the count of plays, and a shop.
///
/// Two currencies meet here. The event's own token (beach ball, basket) pays for a play and is kept by
/// `LiveOpsEventLogic`; the season token is what plays win and the shop takes, and is kept in the progress.
template <class Progress, class RewardType, class MissionType>
class SeasonalEventLogic : public RuleObject {
public:
    using Mission = SeasonalDailyMissionData<MissionType, RewardType>;
    using Milestone = SeasonalMilestoneData<RewardType>;
    using ShopItem = SeasonalShopItemData<RewardType>;

    Event<int> OnSeasonTokenChanged;
    Event<int, const Milestone&> OnMilestoneGranted;
    Event<> OnCycleReset;
    /// These give the index of the mission or the shop item.
    Event<int> OnMissionProgressed;
    Event<int> OnMissionRewardClaimed;
    Event<int> OnShopPurchased;

    std::shared_ptr<Progress> GetProgressOrNull() const;
    std::shared_ptr<Progress> GetOrCreateProgress();
    bool IsParticipationAllowed() const;
    /// The player has opened the event. Missions count only from then on.
    void MarkEventEntered();

    // Daily missions, by the device's own date.

    void EnsureDailyReset();
    void EnsureLoginMissionCredited();
    /// Today's, in the order of display.
    std::vector<const Mission*> GetMissions() const;
    const Mission* FindMission(int missionIndex) const { return Tables().Missions.Find(missionIndex); }
    bool IsAlternativeSlot(int slotIndex) const;
    bool IsMissionVisibleToday(const Mission& mission) const;
    int GetMissionProgress(int missionIndex) const;
    int GetMissionClaimedToday(int missionIndex) const;
    int GetMissionTargetAmount(int missionIndex) const;
    bool IsMissionClaimableNow(int missionIndex) const;
    bool HasClaimableMission() const;
    void AddMissionProgress(MissionType type, int amount);
    bool TryClaimMissionReward(int missionIndex);

    // Milestones and the season token.

    /// By threshold.
    std::vector<const Milestone*> GetMilestones() const;
    bool IsMilestoneClaimed(int threshold) const;
    /// A costume milestone shows the costume that it gave, or else the one that it will give.
    int ResolveMilestoneRewardIndex(const Milestone& milestone) const;
    int GetSeasonToken() const;
    bool AddSeasonToken(int amount);
    bool SpendSeasonToken(int amount);
    /// True when the reward reached the player.
    bool GrantReward(RewardType kind, int index, int amount, int paletteId = 0);

    // The shop.

    /// In the order of display.
    std::vector<const ShopItem*> GetShopItems() const;
    const ShopItem* FindShopItem(int shopItemIndex) const { return Tables().ShopItems.Find(shopItemIndex); }
    int GetShopPurchaseCount(int shopItemIndex) const;
    bool IsPackagePurchased() const;
    void OnPackagePurchased();
    bool IsShopItemUnlocked(int shopItemIndex) const;
    bool IsShopItemPurchasable(int shopItemIndex) const;
    bool TryPurchaseShopItem(int shopItemIndex);

    bool IsShopPeriodOpen() const;
    bool IsShopAvailable() const { return _hasOpenShopSession || IsShopPeriodOpen(); }
    /// A window that was shown while the shop was open may go on selling until it hides.
    void BeginShopSession() { _hasOpenShopSession = IsShopPeriodOpen(); }
    void EndShopSession() { _hasOpenShopSession = false; }
    /// The shop has closed on a player who still holds season tokens, and they have not been told.
    bool HasPendingShopClosedNotice() const;
    void ClearSeasonTokenOnShopClosed();

protected:
    /// What tells one event from the other.
    struct Identity {
        int EventIndex;
        std::string_view LogName;
        std::string_view UnresolvedIndexNote;
        int Progress::* PlayCount;
        int PlaysInCycle;
        bool Progress::* PackagePurchased;
        /// Whether a costume milestone moves on to the next costume although the shop had none to give.
        bool CountsMissingCostume;
    };
    struct EventTables {
        const KeyedTable<Mission>& Missions;
        const KeyedTable<Milestone>& Milestones;
        const KeyedTable<ShopItem>& ShopItems;
    };

    explicit SeasonalEventLogic(const Identity& identity) : _event(identity) {}

    virtual EventTables Tables() const = 0;
    virtual bool GrantSeasonToken(int amount) { return AddSeasonToken(amount); }
    /// Shop items are shown by this before their index.
    virtual int ResolveDisplayCategory(const ShopItem&) const { return 0; }

    /// Counts a shot or a knock: announces the count, grants the milestones reached and, at its end, restarts the
    /// cycle.
    void CountPlay(Progress& progress, const Event<int>& onCounted);

private:
    void SelectAlternativeSlotMission(Progress& progress) const;
    void ProcessMilestones(Progress& progress, int count);
    void SetSeasonToken(Progress& progress, int balance);

    Identity _event;
    bool _hasOpenShopSession = false;
};

extern template class SeasonalEventLogic<SummerPinballProgress, SummerPinballRewardType, SummerPinballMissionType>;
extern template class SeasonalEventLogic<SpookyCatTownProgress, SpookyCatTownRewardType, SpookyCatTownMissionType>;

}  // namespace qm
