#pragma once

#include <functional>
#include <span>

#include "events/seasonal/SeasonalEventLogic.h"
#include "events/spooky/SpookyCatTownTypes.h"

namespace qm {

struct SpookyCatTownConfigData;
struct SpookyCatTownExchangeOfferData;
struct SpookyCatTownHouseData;

/// The spooky cat town: at each house of a street the player knocks, for a basket, and picks a mystery box, or passes
/// for free a few times in a row. After a box may come a tree with ad-skip tickets, or a ghost with something to sell.
class SpookyCatTownEventLogic final
    : public SeasonalEventLogic<SpookyCatTownProgress, SpookyCatTownRewardType, SpookyCatTownMissionType> {
public:
    static constexpr int EventIndex = LiveOpsEventIds::SpookyCatTown;
    static constexpr int CycleKnockCount = SpookyCatTownProgress::CycleKnockCount;
    static constexpr int KnockTokenCost = 1;

    static constexpr int TutorialStepHouseIntro = 1;
    static constexpr int TutorialStepFirstKnock = 2;
    static constexpr int TutorialStepPassHouse = 3;
    static constexpr int TutorialStepBoxKnock = 4;
    static constexpr int TutorialStepBox = 5;
    static constexpr int TutorialStepOutroToast = 6;

    SpookyCatTownEventLogic();

    Event<int> OnHouseChanged;
    Event<int> OnPassStreakChanged;
    Event<int> OnKnockCountChanged;
    Event<int> OnTutorialStepChanged;
    Event<const SpookyCatTownKnockResult&> OnKnocked;
    Event<const SpookyCatTownBoxResult&> OnBoxRevealed;
    Event<const SpookyCatTownEncounterResult&> OnEncounterRolled;
    Event<const SpookyCatTownExchangeOffer&> OnExchangeOffered;
    Event<const SpookyCatTownExchangeOffer&> OnExchangeAccepted;

    /// Every draw goes through this: from the first number to the second, both included.
    void ConfigureRandom(std::function<int(int, int)> rangeInclusive);
    /// -1 when no weight is positive.
    static int PickWeightedIndex(std::span<const int> weights, int roll);
    static constexpr bool ShouldForceAdSkipTreeByPity(int knockCounter, int pityKnockCount) {
        return pityKnockCount > 0 && knockCounter >= pityKnockCount;
    }
    static constexpr bool ShouldGrantAdSkipTree(int roll, int chancePermille) { return roll < chancePermille; }
    /// `HouseTierIds::None` when no house can spawn.
    int RollHouseTier() const;

    int GetBasketCount() const;
    int GetCurrentHouseIndex() const { return Read(&SpookyCatTownProgress::CurrentHouseIndex); }
    int GetCurrentHouseTier() const { return Read(&SpookyCatTownProgress::CurrentHouseTier); }
    EncounterType GetCurrentEncounter() const { return Read(&SpookyCatTownProgress::CurrentEncounterType); }
    int GetAdSkipTreeKnockCounter() const { return Read(&SpookyCatTownProgress::AdSkipTreeKnockCounter); }
    int GetPassStreak() const { return Read(&SpookyCatTownProgress::PassStreak); }
    int GetCumulativeKnocks() const { return Read(&SpookyCatTownProgress::CumulativeKnocks); }
    int GetMaxPassStreak() const;
    int GetBoxSlotCount() const;
    int GetExchangeCost() const;
    int GetAdSkipTreePityKnockCount() const;
    const SpookyCatTownHouseData* GetHouseData(int tier) const;
    /// Of the pending box, or else of the house that stands.
    int GetTopBoxAmount() const;
    int GetBaseBoxAmount() const;
    bool HasPendingBox() const { return Read(&SpookyCatTownProgress::PendingBoxSelection).has_value(); }
    /// Neither a basket nor a pass is left.
    bool IsDepleted() const { return GetBasketCount() < 1 && GetPassStreak() >= GetMaxPassStreak(); }
    SpookyCatTownPhase ResolvePhase() const;

    // The street.

    /// Puts up a house when none stands.
    bool TryEnsureHouse();
    static void ClearCurrentHouse(SpookyCatTownProgress& progress);
    void AdvanceToNextHouse();
    bool CompleteAdSkipTreeStop();
    bool CanKnock() const { return IsAtTheDoor() && (GetBasketCount() >= KnockTokenCost || IsTutorialActive()); }
    std::optional<SpookyCatTownKnockResult> TryKnock();
    bool CanPass() const { return IsAtTheDoor() && GetPassStreak() < GetMaxPassStreak(); }
    bool TryPass();
    std::optional<SpookyCatTownBoxResult> TrySelectBox(int boxIndex);
    /// Picks for a player who can no longer play, and gives the season tokens paid.
    int SettlePendingBoxOnExpiry();

    // The ghost's exchange. Its offer is not saved: after a restart it makes another.

    const SpookyCatTownExchangeOffer& GetCurrentExchangeOffer() const { return _currentExchangeOffer; }
    bool EnsureExchangeOffer();
    void ClearExchange() { _currentExchangeOffer = {}; }
    bool CanExchange() const;
    std::optional<SpookyCatTownExchangeOffer> TryExchange();
    bool SkipExchange();

    // During the tutorial knocks are free, houses and boxes are rigged, and nothing is met on the way.

    int GetTutorialStep() const { return Read(&SpookyCatTownProgress::TutorialStep); }
    bool IsTutorialActive() const;
    static std::optional<int> ResolveTutorialForcedHouseTier(int step);
    /// Not begun in this period, nor ever finished in an earlier one.
    bool IsTutorialPending() const;
    /// The onboarding flag of the event's record, which outlives every period's progress.
    bool HasCompletedOnboardingEver() const;
    void MarkOnboardingCompleted();
    bool TryBeginTutorial();
    /// Does nothing at any other step.
    void AdvanceTutorialFrom(int fromStep);
    /// The steps that a tap moves on: the first and the last.
    void AdvanceTutorialByTap();
    /// Finishes it at once, from any step up to the last.
    void CompleteTutorial();
    SpookyCatTownTutorialInput GetTutorialAllowedInput() const;

private:
    EventTables Tables() const override;
    int ResolveDisplayCategory(const ShopItem& item) const override;

    template <class T>
    T Read(T SpookyCatTownProgress::* field) const {
        const auto progress = GetProgressOrNull();
        return progress ? *progress.*field : T{};
    }
    bool IsAtTheDoor() const;
    /// -1, without a draw, when no weight is positive.
    int RollWeighted(std::span<const int> weights) const;
    int RollBoxIndex() const { return _rangeInclusive(0, std::max(1, GetBoxSlotCount()) - 1); }
    void RollEncounter(SpookyCatTownProgress& progress, const SpookyCatTownConfigData& config);
    SpookyCatTownExchangeOffer RollExchangeOffer() const;
    int ResolveExchangeRewardIndex(const SpookyCatTownExchangeOfferData& row) const;
    void TrackExchange(std::string_view result) const;
    void CloseExchange(std::string_view result);

    std::function<int(int, int)> _rangeInclusive;
    SpookyCatTownExchangeOffer _currentExchangeOffer;
};

}  // namespace qm
