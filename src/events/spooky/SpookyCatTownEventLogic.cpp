/*
 * Runs the street as a state machine over the event's progress: TryEnsureHouse puts up a house,
 * TryKnock turns it into a pending box or TryPass walks by, and TrySelectBox pays the box and
 * rolls the next encounter. ResolvePhase derives the phase from that progress and stores nothing.
 * The tutorial is a step number in the same progress, which the play methods move on themselves
 * through AdvanceTutorialFrom. Methods that change the progress mark it dirty before they raise
 * their closing events. Draws go through one replaceable random source.
 */
#include "events/spooky/SpookyCatTownEventLogic.h"

#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/SpookyCatTownData.h"
#include "events/frame/LiveOpsEventLogic.h"

namespace qm {
namespace {

// Without config data every setting reads as 0, so no pass is allowed, and the box code raises the
// slot count to at least 1 itself.
int Configured(int SpookyCatTownConfigData::* field) {
    const SpookyCatTownConfigData* config = GameDataContainer::SpookyCatTownConfig();
    return config ? config->*field : 0;
}

}  // namespace

QM_RULE_OBJECT(SpookyCatTownEventLogic, SpookyCatTown);

// The default random source passes max + 1 to Range so that max itself can be drawn: a request for
// 0 to 2 becomes Range(0, 3).
SpookyCatTownEventLogic::SpookyCatTownEventLogic()
    : SeasonalEventLogic({.EventIndex = EventIndex,
                          .LogName = "SpookyCatTown",
                          .UnresolvedIndexNote = "상점 코스튬 편성 대기",
                          .PlayCount = &SpookyCatTownProgress::CumulativeKnocks,
                          .PlaysInCycle = CycleKnockCount,
                          .PackagePurchased = &SpookyCatTownProgress::PackagePurchased,
                          .CountsMissingCostume = false}),
      _rangeInclusive([](int min, int max) { return Random::Shared().Range(min, max + 1); }) {}

SpookyCatTownEventLogic::EventTables SpookyCatTownEventLogic::Tables() const {
    return {GameDataContainer::SpookyCatTownDailyMissionsByIndex(),
            GameDataContainer::SpookyCatTownMilestonesByThreshold(),
            GameDataContainer::SpookyCatTownShopItemsByIndex()};
}

int SpookyCatTownEventLogic::ResolveDisplayCategory(const ShopItem& item) const {
    using enum SpookyCatTownRewardType;
    // The position in this list is the category: TileObject gives 0 and Coin 5, while a type not
    // listed gives 6, after them all.
    constexpr SpookyCatTownRewardType Order[] = {TileObject, CatSkin, ProfileFrame, ProfileNicknameTheme, Gem, Coin};
    return static_cast<int>(std::ranges::find(Order, item.RewardType) - Order);
}

void SpookyCatTownEventLogic::ConfigureRandom(std::function<int(int, int)> rangeInclusive) {
    // An empty function is ignored and the current source kept, because calling an empty
    // std::function throws.
    if (rangeInclusive) _rangeInclusive = std::move(rangeInclusive);
}

// Walks the running sum until it exceeds the roll. With weights {60, 0, 40}, a roll of 59 gives
// index 0 and a roll of 60 gives index 2. Weights of zero or less are stepped over but keep their
// place, so the result indexes the caller's own list. A roll past the total ends on the last
// positive weight.
int SpookyCatTownEventLogic::PickWeightedIndex(std::span<const int> weights, int roll) {
    int picked = -1;
    int64_t sum = 0;
    for (int i = 0; i < std::ssize(weights) && (picked < 0 || roll >= sum); ++i) {
        if (weights[i] <= 0) continue;
        sum += weights[i];
        picked = i;
    }
    return picked;
}

int SpookyCatTownEventLogic::RollWeighted(std::span<const int> weights) const {
    int total = 0;
    // Negative weights count as 0, as in PickWeightedIndex, so the roll's range fits the sum
    // walked there.
    for (const int weight : weights) total = SaturatingAdd(total, std::max(0, weight));
    return total > 0 ? PickWeightedIndex(weights, _rangeInclusive(0, total - 1)) : -1;
}

int SpookyCatTownEventLogic::GetBasketCount() const {
    return GameLogic::LiveOpsEvent().GetTokenAmount(EventIndex);
}

int SpookyCatTownEventLogic::GetMaxPassStreak() const {
    return Configured(&SpookyCatTownConfigData::MaxPassStreak);
}

int SpookyCatTownEventLogic::GetBoxSlotCount() const {
    return Configured(&SpookyCatTownConfigData::BoxSlotCount);
}

int SpookyCatTownEventLogic::GetExchangeCost() const {
    return Configured(&SpookyCatTownConfigData::ExchangeCostSeasonToken);
}

int SpookyCatTownEventLogic::GetAdSkipTreePityKnockCount() const {
    return Configured(&SpookyCatTownConfigData::AdSkipTreePityKnockCount);
}

const SpookyCatTownHouseData* SpookyCatTownEventLogic::GetHouseData(int tier) const {
    return GameDataContainer::SpookyCatTownHousesByTier().Find(tier);
}

int SpookyCatTownEventLogic::GetTopBoxAmount() const {
    // A pending box carries the amounts fixed at the knock, and those are what TrySelectBox pays,
    // so they go before the house table.
    if (const auto box = Read(&SpookyCatTownProgress::PendingBoxSelection)) return box->TopBoxAmount;
    const SpookyCatTownHouseData* house = GetHouseData(GetCurrentHouseTier());
    return house ? house->TopBoxValue : 0;
}

int SpookyCatTownEventLogic::GetBaseBoxAmount() const {
    if (const auto box = Read(&SpookyCatTownProgress::PendingBoxSelection)) return box->BaseBoxAmount;
    const SpookyCatTownHouseData* house = GetHouseData(GetCurrentHouseTier());
    return house ? house->BaseBoxValue : 0;
}

// The order of the tests matters. A pending box comes first, because the house tier stays set
// until the box is picked; once participation has ended it shows as BoxReveal. The ghost must come
// before the tier test, since no house stands during an exchange and the phase would otherwise be
// HouseAppear.
SpookyCatTownPhase SpookyCatTownEventLogic::ResolvePhase() const {
    using enum SpookyCatTownPhase;
    if (HasPendingBox()) return IsParticipationAllowed() ? MysteryBox : BoxReveal;
    if (GetCurrentEncounter() == EncounterType::SurpriseExchange) return SurpriseExchange;
    if (GetCurrentEncounter() == EncounterType::AdSkipTree || !HouseTierIds::IsValid(GetCurrentHouseTier()))
        return HouseAppear;
    return IsDepleted() ? Depleted : AwaitingChoice;
}

// The house tier is not tested here, so TryKnock and TryPass check for themselves that a house
// stands.
bool SpookyCatTownEventLogic::IsAtTheDoor() const {
    return IsParticipationAllowed() && !HasPendingBox() && GetCurrentEncounter() == EncounterType::House;
}

int SpookyCatTownEventLogic::RollHouseTier() const {
    std::vector<int> weights;
    for (int tier = HouseTierIds::Min; tier <= HouseTierIds::Max; ++tier) {
        // A tier without a row gets weight 0 instead of being left out, so that index i always
        // means tier Min + i.
        weights.push_back(GetHouseData(tier) ? GetHouseData(tier)->SpawnWeight : 0);
    }
    return HouseTierIds::Min + RollWeighted(weights);
}

// Returns true only when a new house went up. A standing house holds it back, also while its box
// is pending, and so does the ghost until the exchange is closed. A tree does not: its encounter
// is overwritten with House.
bool SpookyCatTownEventLogic::TryEnsureHouse() {
    if (!IsParticipationAllowed()) return false;
    if (!GameDataContainer::SpookyCatTownConfig()) {
        Log::Error("[SpookyCatTown] 설정 데이터가 없어 집을 생성할 수 없다.");
        return false;
    }
    const auto progress = GetOrCreateProgress();
    if (!progress || HouseTierIds::IsValid(progress->CurrentHouseTier) ||
        progress->CurrentEncounterType == EncounterType::SurpriseExchange) {
        return false;
    }
    progress->CurrentEncounterType = EncounterType::House;
    // The tutorial's tier replaces the draw, so on those steps the random source is not used.
    const std::optional<int> forced = ResolveTutorialForcedHouseTier(progress->TutorialStep);
    const int tier = forced ? *forced : RollHouseTier();
    if (!HouseTierIds::IsValid(tier)) {
        Log::Error("[SpookyCatTown] 집 단계 추첨에 실패했다 — house CSV 를 확인할 것.");
        return false;
    }
    progress->CurrentHouseTier = tier;
    progress->CurrentHouseIndex = SaturatingAdd(progress->CurrentHouseIndex, 1);
    LiveOpsEventLogic::MarkDirty();
    OnHouseChanged.Raise(progress->CurrentHouseIndex);
    return true;
}

void SpookyCatTownEventLogic::ClearCurrentHouse(SpookyCatTownProgress& progress) {
    progress.CurrentHouseTier = HouseTierIds::None;
}

// Only empties the place and resets the encounter. The next house, with its new index, appears
// when TryEnsureHouse is called.
void SpookyCatTownEventLogic::AdvanceToNextHouse() {
    const auto progress = GetProgressOrNull();
    if (!progress) return;
    progress->CurrentEncounterType = EncounterType::House;
    ClearCurrentHouse(*progress);
    LiveOpsEventLogic::MarkDirty();
}

bool SpookyCatTownEventLogic::CompleteAdSkipTreeStop() {
    if (GetCurrentEncounter() != EncounterType::AdSkipTree) return false;
    AdvanceToNextHouse();
    return true;
}

// Every check that can refuse the knock runs before the basket is spent, so a refusal costs
// nothing. The tutorial moves on last, because its step decides whether the knock is free.
std::optional<SpookyCatTownKnockResult> SpookyCatTownEventLogic::TryKnock() {
    if (!CanKnock()) return std::nullopt;
    if (!GameDataContainer::SpookyCatTownConfig()) {
        Log::Error("[SpookyCatTown] 설정 데이터가 없어 노크를 판정할 수 없다.");
        return std::nullopt;
    }
    const auto progress = GetOrCreateProgress();
    if (!progress || !HouseTierIds::IsValid(progress->CurrentHouseTier)) return std::nullopt;
    const SpookyCatTownHouseData* house = GetHouseData(progress->CurrentHouseTier);
    if (!house) {
        Log::Error("[SpookyCatTown] 집 단계 {0} 행이 없어 노크를 판정할 수 없다.", progress->CurrentHouseTier);
        return std::nullopt;
    }
    const bool isPaid = !IsTutorialActive();
    if (isPaid && !GameLogic::LiveOpsEvent().SpendToken(EventIndex, KnockTokenCost)) return std::nullopt;

    // A knock gives back the full run of passes; the event is raised only if there was a streak to
    // reset.
    if (std::exchange(progress->PassStreak, 0) != 0) OnPassStreakChanged.Raise(0);
    GameLogic::LiveOpsEvent().MarkParticipated(EventIndex);
    CountPlay(*progress, OnKnockCountChanged);
    // isPaid adds 1 or 0, so free tutorial knocks do not bring the pity tree closer.
    progress->AdSkipTreeKnockCounter = SaturatingAdd(progress->AdSkipTreeKnockCounter, isPaid);
    // The amounts and the winning slot are fixed now, so a later change in the house table does
    // not alter this box.
    progress->TrySetPendingBox(
        {progress->CurrentHouseIndex, house->Tier, RollBoxIndex(), house->TopBoxValue, house->BaseBoxValue});
    LiveOpsEventLogic::MarkDirty();

    const SpookyCatTownKnockResult result{house->Tier, house->BaseBoxValue, house->TopBoxValue};
    OnKnocked.Raise(result);
    AdvanceTutorialFrom(TutorialStepBoxKnock);
    return result;
}

bool SpookyCatTownEventLogic::TryPass() {
    const auto progress = CanPass() ? GetOrCreateProgress() : nullptr;
    if (!progress || !HouseTierIds::IsValid(progress->CurrentHouseTier)) return false;
    // Raised before AdvanceToNextHouse, which marks the progress dirty for both changes. With a
    // limit of 3, passes succeed at streaks 0, 1 and 2, and the next is refused until a knock
    // resets the streak.
    ++progress->PassStreak;
    AdvanceToNextHouse();
    OnPassStreakChanged.Raise(progress->PassStreak);
    AdvanceTutorialFrom(TutorialStepPassHouse);
    return true;
}

// Participation is not required, so a box knocked for in time can still be opened after the event
// ends.
std::optional<SpookyCatTownBoxResult> SpookyCatTownEventLogic::TrySelectBox(int boxIndex) {
    const auto progress = GetProgressOrNull();
    const auto box = progress ? progress->TakePendingBox() : std::nullopt;
    if (!box) return std::nullopt;

    // On these two tutorial steps the slot the player picks becomes the top one, whatever was
    // drawn at the knock.
    const bool isRigged = progress->TutorialStep == TutorialStepFirstKnock || progress->TutorialStep == TutorialStepBox;
    const int topIndex = isRigged ? boxIndex : box->TopBoxIndex;
    const auto amountIn = [&](int slot) { return slot == topIndex ? box->TopBoxAmount : box->BaseBoxAmount; };
    SpookyCatTownBoxResult result{boxIndex == topIndex ? MysteryBoxResult::Top : MysteryBoxResult::Base, boxIndex,
                                  topIndex, amountIn(boxIndex)};
    // With three slots, slot 1 on top and amounts of 30 and 10, picking slot 0 pays 10 and lists
    // {10, 30, 10}. At least one slot is listed, matching the range of RollBoxIndex.
    for (int slot = 0; slot < std::max(1, GetBoxSlotCount()); ++slot) result.BoxAmounts.push_back(amountIn(slot));

    AddSeasonToken(result.SeasonTokenAmount);
    ClearCurrentHouse(*progress);
    // Tested before the tutorial moves on below, so the box of TutorialStepBox still counts as
    // tutorial and rolls no encounter.
    if (const auto* config = GameDataContainer::SpookyCatTownConfig(); config && !IsTutorialActive())
        RollEncounter(*progress, *config);
    LiveOpsEventLogic::MarkDirty();
    OnBoxRevealed.Raise(result);
    // At most one of these two calls acts: step 2 becomes 3, which the second call does not match,
    // and step 5 becomes 6.
    AdvanceTutorialFrom(TutorialStepFirstKnock);
    AdvanceTutorialFrom(TutorialStepBox);
    return result;
}

int SpookyCatTownEventLogic::SettlePendingBoxOnExpiry() {
    // HasPendingBox guards the dereference. Going through TrySelectBox means the usual payment and
    // events happen here too.
    return HasPendingBox() ? TrySelectBox(RollBoxIndex())->SeasonTokenAmount : 0;
}

// Steps 1 to 6 are active. Step 0, also read when there is no progress, means not begun, and
// anything above 6 means finished.
bool SpookyCatTownEventLogic::IsTutorialActive() const {
    return GetTutorialStep() >= TutorialStepHouseIntro && GetTutorialStep() <= TutorialStepOutroToast;
}

std::optional<int> SpookyCatTownEventLogic::ResolveTutorialForcedHouseTier(int step) {
    switch (step) {
        case TutorialStepHouseIntro:
        case TutorialStepFirstKnock: return 2;
        case TutorialStepPassHouse: return HouseTierIds::Min;
        case TutorialStepBoxKnock: return HouseTierIds::Max;
        default: return std::nullopt;
    }
}

bool SpookyCatTownEventLogic::TryBeginTutorial() {
    const auto progress = GetOrCreateProgress();
    if (!progress || progress->TutorialStep != 0) return false;
    // A standing house is changed in place and keeps its index. If none stands, TryEnsureHouse
    // applies the forced tier later.
    if (HouseTierIds::IsValid(progress->CurrentHouseTier))
        progress->CurrentHouseTier = *ResolveTutorialForcedHouseTier(TutorialStepHouseIntro);
    // A ghost would keep TryEnsureHouse from putting up the tutorial's house, so the encounter and
    // its offer are dropped.
    progress->CurrentEncounterType = EncounterType::House;
    ClearExchange();
    AdvanceTutorialFrom(0);
    return true;
}

// Play methods call this without checking the step first, since it acts only on an exact match.
// Leaving step 6 gives 7, which also sets the lasting onboarding flag.
void SpookyCatTownEventLogic::AdvanceTutorialFrom(int fromStep) {
    const auto progress = GetProgressOrNull();
    if (!progress || progress->TutorialStep != fromStep) return;
    if (++progress->TutorialStep > TutorialStepOutroToast) MarkOnboardingCompleted();
    LiveOpsEventLogic::MarkDirty();
    OnTutorialStepChanged.Raise(progress->TutorialStep);
}

bool SpookyCatTownEventLogic::IsTutorialPending() const {
    return GetTutorialStep() == 0 && !HasCompletedOnboardingEver();
}

bool SpookyCatTownEventLogic::HasCompletedOnboardingEver() const {
    const auto record = GameLogic::LiveOpsEvent().GetLiveOpsSaveDataForEvent(EventIndex);
    return record && record->HasCompletedOnboarding;
}

void SpookyCatTownEventLogic::MarkOnboardingCompleted() {
    const auto record = GameLogic::LiveOpsEvent().GetLiveOpsSaveDataForEvent(EventIndex);
    // Once the flag is set, further calls change nothing and mark nothing dirty.
    if (!record || record->HasCompletedOnboarding) return;
    record->HasCompletedOnboarding = true;
    LiveOpsEventLogic::MarkDirty();
}

void SpookyCatTownEventLogic::AdvanceTutorialByTap() {
    const int step = GetTutorialStep();
    // The steps in between wait for a knock, a pass or a box, so a tap must not skip them.
    if (step == TutorialStepHouseIntro || step == TutorialStepOutroToast) AdvanceTutorialFrom(step);
}

void SpookyCatTownEventLogic::CompleteTutorial() {
    const auto progress = GetProgressOrNull();
    // Step 0 is accepted too, so a tutorial that never began can be skipped; a finished one raises
    // no second event.
    if (!progress || progress->TutorialStep > TutorialStepOutroToast) return;
    progress->TutorialStep = SpookyCatTownProgress::TutorialCompletedStep;
    MarkOnboardingCompleted();
    LiveOpsEventLogic::MarkDirty();
    OnTutorialStepChanged.Raise(progress->TutorialStep);
}

// Only reports what the current step expects. CanKnock and CanPass do not consult it, so the
// caller has to apply the limit.
SpookyCatTownTutorialInput SpookyCatTownEventLogic::GetTutorialAllowedInput() const {
    switch (GetTutorialStep()) {
        case TutorialStepHouseIntro:
        case TutorialStepOutroToast: return SpookyCatTownTutorialInput::None;
        case TutorialStepFirstKnock:
        case TutorialStepBoxKnock: return SpookyCatTownTutorialInput::Knock;
        case TutorialStepPassHouse: return SpookyCatTownTutorialInput::Pass;
        case TutorialStepBox: return SpookyCatTownTutorialInput::Box;
        default: return SpookyCatTownTutorialInput::Unrestricted;
    }
}

}  // namespace qm
