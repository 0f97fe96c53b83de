/*
 * Moves feed from the inventory into the station's bowls and out again, either back to the
 * inventory or into a cat. The overloads on FeedSaveDomain do the moving and know nothing of
 * events or rewards; those on PlayerSaveData call them, then mark the save dirty and, for a meal,
 * report it. Feed leaves the inventory when it is poured, so eating lowers only the bowl. Filling
 * and eating are confined to the first UnlockedSlotCount bowls, a count that TryUnlockNextSlot
 * raises for gems.
 */
#include "town/rules/care/FeedLogic.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/Log.h"
#include "core/Math.h"
#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/savedata/PlayerSaveData.h"
#include "events/pinball/SummerPinballEventLogic.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "logic/GameConstants.h"
#include "logic/items/GameItemLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"

namespace qm {
namespace {

using Bowl = std::shared_ptr<FeedingStationSlotSaveRecord>;

// A view of the bowls, not a copy. The clamp keeps a saved count that is negative or above the
// number of bowls from reaching outside the list.
std::span<const Bowl> UnlockedBowls(const FeedSaveDomain& feed) {
    const int count = std::clamp(feed.UnlockedSlotCount, 0, static_cast<int>(feed.StationSlots.size()));
    return std::span(feed.StationSlots).first(count);
}

// Called only after a unit has really left a bowl, so that an empty station adds no mission
// progress.
void ReportMeal(PlayerSaveData& save, int feedIndex) {
    save.MarkDirty();
    GameLogic::SummerPinball().AddMissionProgress(SummerPinballMissionType::FeedCat, 1);
    GameLogic::SpookyCatTown().AddMissionProgress(SpookyCatTownMissionType::FeedCat, 1);
    GameLogic::Reward().NotifySpent({GameItemType::Feed, 1, feedIndex}, GameItemSource::FeedConsume);
}

}  // namespace

QM_RULE_OBJECT(FeedLogic, Feed);

const FeedData* FeedLogic::GetFeedData(int feedIndex) const {
    const auto* feed = GameDataContainer::FeedsByIndex().Find(feedIndex);
    if (!feed) Log::Error("[FeedLogic] data_feed에 없는 먹이 인덱스({})입니다.", feedIndex);
    return feed;
}

const FeedConfigData* FeedLogic::GetConfig() const {
    const auto* config = GameDataContainer::FeedConfig();
    if (!config) Log::Error("[FeedLogic] FeedConfig가 로드되지 않았습니다. data_feed_config.csv 확인.");
    return config;
}

bool FeedLogic::IsFeedingStationUnlocked(const PlayerSaveData& save) {
    return FeatureUnlockLogic::IsFeatureUnlockedFor(FeatureType::Feeding, save);
}

int FeedLogic::GetFeedingStationRegionIndex() {
    constexpr int StationId = GameConstants::FeedingStationTileObjectId;
    const auto region = GameDataContainer::TryGetPresetTileRegionId(StationId);
    if (!region) Log::Error("[FeedLogic] data_region_preset_tile에 급식소({})가 없습니다.", StationId);
    return region.value_or(-1);
}

int FeedLogic::CalculateHappinessGain(const FeedData* feed, int currentHappiness) {
    if (!feed) {
        Log::Error("[FeedLogic] FeedData가 null입니다. data_feed.csv 확인.");
        return 0;
    }
    if (feed->GainFormulaType == FeedGainFormulaType::Flat) return feed->FlatAmount;
    if (feed->GainFormulaType != FeedGainFormulaType::TargetDiv) {
        Log::Error("[FeedLogic] 알 수 없는 GainFormulaType={}. Feed={}.", feed->GainFormulaType, feed->Index);
        return 0;
    }
    if (feed->FormulaDivisor < 1) {
        Log::Error("[FeedLogic] FormulaDivisor가 비정상({})입니다. Feed={}. data_feed.csv 검증 필요.",
                   feed->FormulaDivisor, feed->Index);
        return feed->FormulaMin;
    }
    // With a target of 100, a divisor of 10 and a minimum of 3, a cat at 40 gains 6, while one at
    // 90 would gain 1 and is raised to 3. Past the target the quotient is no longer positive, and
    // the minimum takes over.
    return std::max(feed->FormulaMin, (feed->FormulaTarget - currentHappiness) / feed->FormulaDivisor);
}

HappinessGainRange FeedLogic::GetHappinessGainRange(const FeedData& feed) {
    switch (feed.GainFormulaType) {
        case FeedGainFormulaType::Flat: return {feed.FlatAmount, feed.FlatAmount};
        case FeedGainFormulaType::TargetDiv:
            // The gain shrinks as happiness grows, so happiness 0 gives the upper end. The divisor
            // is tested here first, which spares the error log of CalculateHappinessGain.
            return {feed.FormulaMin, feed.FormulaDivisor < 1 ? feed.FormulaMin : CalculateHappinessGain(&feed, 0)};
    }
    return {};
}

FeedRegistration FeedLogic::TryRegisterFeed(PlayerSaveData& save, int feedIndex) {
    // An unknown feed and a missing config both end as InvalidFeed; the log tells them apart.
    const auto* config = GetFeedData(feedIndex) ? GetConfig() : nullptr;
    if (!config) return {FeedRegisterResult::InvalidFeed};
    const FeedRegistration registration = TryRegisterFeed(save.Feed(), feedIndex, config->SlotMaxRegisterCount);
    if (registration.Result == FeedRegisterResult::Registered) save.MarkDirty();
    return registration;
}

FeedRegistration FeedLogic::TryRegisterFeed(FeedSaveDomain& feed, int feedIndex, int maxPerSlot) {
    if (feedIndex < 1 || maxPerSlot < 1) return {FeedRegisterResult::InvalidFeed};
    feed.EnsureDefaults();
    const int owned = feed.GetInventoryCount(feedIndex);
    if (owned < 1) return {FeedRegisterResult::NoOwnedFeed};

    // With 10 owned, a maximum of 5 and bowls holding 3 of this feed, nothing and nothing, the
    // passes pour 2, 5 and 3, and MovedCount is 10.
    int left = owned;
    const auto pourInto = [&](FeedingStationSlotSaveRecord& bowl) {
        const int poured = std::min(left, maxPerSlot - bowl.RemainingCount);
        // Also leaves alone a bowl that holds more than the maximum, where the amount would be
        // negative.
        if (poured < 1) return;
        // Writes the index along with the count, since an empty bowl takes on the new feed here.
        bowl = {feedIndex, bowl.RemainingCount + poured};
        left -= poured;
    };
    for (const Bowl& bowl : UnlockedBowls(feed)) {
        if (bowl->FeedIndex == feedIndex) pourInto(*bowl);
    }
    // Bowls with another feed are passed over in both loops, so feeds never mix in a bowl.
    for (const Bowl& bowl : UnlockedBowls(feed)) {
        if (bowl->IsEmpty()) pourInto(*bowl);
    }
    if (left == owned) return {FeedRegisterResult::AllSlotsFull};
    feed.SetInventoryCount(feedIndex, left);
    return {FeedRegisterResult::Registered, owned - left};
}

int FeedLogic::WithdrawSlot(PlayerSaveData& save, int slotIndex) {
    const int count = WithdrawSlot(save.Feed(), slotIndex);
    save.MarkDirty();
    return count;
}

int FeedLogic::WithdrawSlot(FeedSaveDomain& feed, int slotIndex) {
    // Tested against all bowls, not just the unlocked ones, so feed in a locked bowl can still be
    // taken back.
    if (slotIndex < 0 || slotIndex >= FeedSaveDomain::StationSlotCount) return 0;
    feed.EnsureDefaults();
    FeedingStationSlotSaveRecord& bowl = *feed.StationSlots[slotIndex];
    if (bowl.IsEmpty()) return 0;
    const int count = bowl.RemainingCount;
    // Reads the feed index from the bowl, so it must run before the bowl is cleared. The
    // saturating sum keeps a huge inventory from overflowing.
    feed.SetInventoryCount(bowl.FeedIndex, SaturatingAdd(feed.GetInventoryCount(bowl.FeedIndex), count));
    bowl.Clear();
    return count;
}

bool FeedLogic::HasAnyRegisteredFeed(const FeedSaveDomain& feed) {
    // Without unlocked bowls all_of is true, and the answer is false.
    return !std::ranges::all_of(UnlockedBowls(feed), &FeedingStationSlotSaveRecord::IsEmpty);
}

std::optional<int> FeedLogic::TryConsumeFeedAt(PlayerSaveData& save, int slotIndex) {
    const auto feedIndex = TryConsumeFeedAt(save.Feed(), slotIndex);
    if (feedIndex) ReportMeal(save, *feedIndex);
    return feedIndex;
}

std::optional<int> FeedLogic::TryConsumeFeedAt(FeedSaveDomain& feed, int slotIndex) {
    feed.EnsureDefaults();
    if (slotIndex < 0 || slotIndex >= feed.UnlockedSlotCount) return std::nullopt;
    FeedingStationSlotSaveRecord& bowl = *feed.StationSlots[slotIndex];
    if (bowl.IsEmpty()) return std::nullopt;
    // Copied first, because eating the last unit clears the bowl.
    const int feedIndex = bowl.FeedIndex;
    if (--bowl.RemainingCount < 1) bowl.Clear();
    return feedIndex;
}

std::optional<int> FeedLogic::TryConsumeFeed(PlayerSaveData& save) {
    const auto feedIndex = TryConsumeFeed(save.Feed(), Random::Shared());
    if (feedIndex) ReportMeal(save, *feedIndex);
    return feedIndex;
}

std::optional<int> FeedLogic::TryConsumeFeed(FeedSaveDomain& feed, Random& random) {
    feed.EnsureDefaults();
    // Each filled bowl is listed once whatever it holds, so one with a single unit enters the draw
    // on the same terms as one with five.
    std::vector<int> filledSlots;
    for (int slotIndex = 0; slotIndex < feed.UnlockedSlotCount; ++slotIndex) {
        if (!feed.StationSlots[slotIndex]->IsEmpty()) filledSlots.push_back(slotIndex);
    }
    return filledSlots.empty() ? std::nullopt : TryConsumeFeedAt(feed, random.Pick(filledSlots));
}

int FeedLogic::GetNextSlotUnlockGemPrice(const FeedSaveDomain& feed, const FeedConfigData* config) {
    if (config && feed.UnlockedSlotCount == 1) return config->Slot2UnlockGemPrice;
    if (config && feed.UnlockedSlotCount == 2) return config->Slot3UnlockGemPrice;
    return -1;
}

bool FeedLogic::TryUnlockNextSlot(PlayerSaveData& save) {
    // The price is looked up from the current count, before it is raised. The -1 for no further
    // bowl or no config has to be caught before it reaches SpendGameItem as an amount.
    const GameItem price{GameItemType::Gem, GetNextSlotUnlockGemPrice(save.Feed(), GetConfig())};
    if (price.Amount < 0 || !GameLogic::Reward().SpendGameItem(save, price, GameItemSource::FeedingStation))
        return false;
    ++save.Feed().UnlockedSlotCount;
    save.MarkDirty();
    return true;
}

}  // namespace qm
