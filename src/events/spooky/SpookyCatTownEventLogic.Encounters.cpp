/*
 * Decides what the player meets once a mystery box is open, and carries the ghost's trade from
 * offer to close. RollEncounter, called from TrySelectBox, writes the encounter into the progress
 * and, for an exchange, rolls an offer held only in this object. TryExchange and SkipExchange both
 * end in CloseExchange, which empties that offer and leaves the street ready for TryEnsureHouse.
 */
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/SpookyCatTownData.h"
#include "data/gamedata/rows/CatCareData.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/frame/SortedRows.h"

namespace qm {

void SpookyCatTownEventLogic::RollEncounter(SpookyCatTownProgress& progress, const SpookyCatTownConfigData& config) {
    // The picked index is cast straight to EncounterType, so the order of these weights must match
    // the enum's values.
    const int weights[] = {config.EncounterWeightHouse, config.EncounterWeightTree, config.EncounterWeightExchange};
    SpookyCatTownEncounterResult met;
    // With a pity count of 10, the tenth paid knock since the last tree brings the counter to 10,
    // and opening its box forces a tree.
    met.IsPityForced = ShouldForceAdSkipTreeByPity(progress.AdSkipTreeKnockCounter, config.AdSkipTreePityKnockCount);
    met.Encounter =
        met.IsPityForced ? EncounterType::AdSkipTree : static_cast<EncounterType>(std::max(0, RollWeighted(weights)));
    progress.CurrentEncounterType = met.Encounter;

    if (met.Encounter == EncounterType::SurpriseExchange) {
        _currentExchangeOffer = RollExchangeOffer();
        TrackExchange("offered");
        OnExchangeOffered.Raise(_currentExchangeOffer);
    } else if (met.Encounter == EncounterType::AdSkipTree) {
        // A tree met by plain luck restarts the pity count too.
        progress.AdSkipTreeKnockCounter = 0;
        met.AdSkipTicketAmount = std::max(0, config.AdSkipTreeRewardAmount);
        // The tickets are paid here, at the roll; CompleteAdSkipTreeStop only moves the street on.
        if (met.AdSkipTicketAmount > 0)
            LiveOpsEventLogic::GrantReward(EventIndex, {GameItemType::AdSkipTicket, met.AdSkipTicketAmount});
        if (met.IsPityForced)
            Analytics::Track(AnalyticsEvents::LiveopsAdSkipTreePity(EventIndex, progress.CumulativeKnocks));
    }
    LiveOpsEventLogic::MarkDirty();
    OnEncounterRolled.Raise(met);
}

SpookyCatTownExchangeOffer SpookyCatTownEventLogic::RollExchangeOffer() const {
    const auto rows = SortedRows(GameDataContainer::SpookyCatTownExchangeOffersByIndex());
    if (rows.empty()) Log::Error("[SpookyCatTown] 교환소 상품 데이터가 없어 제안을 만들 수 없다.");
    std::vector<int> weights;
    for (const auto* row : rows) weights.push_back(row->OfferWeight);
    const int picked = RollWeighted(weights);
    if (picked < 0) return {};

    const SpookyCatTownExchangeOfferData& row = *rows[picked];
    // The index drawn from AmountWeights is added to AmountMin: with a minimum of 3 and weights
    // {1, 0, 2}, a roll of 0 gives 3 and a roll of 1 or 2 gives 5.
    return {row.OfferIndex, row.RewardType, ResolveExchangeRewardIndex(row),
            row.AmountMin + std::max(0, RollWeighted(row.AmountWeights))};
}

int SpookyCatTownEventLogic::ResolveExchangeRewardIndex(const SpookyCatTownExchangeOfferData& row) const {
    // A negative index on a Feed row stands for a random feed whose source is Farming; other rows
    // keep their index as it is.
    if (row.RewardType != SpookyCatTownRewardType::Feed || row.RewardIndex >= 0) return row.RewardIndex;
    auto fruits = SortedRows(GameDataContainer::FeedsByIndex());
    const bool hasFeeds = !fruits.empty();
    std::erase_if(fruits, [](const FeedData* feed) { return feed->SourceType != FeedSourceType::Farming; });
    if (!fruits.empty()) return fruits.at(_rangeInclusive(0, static_cast<int>(fruits.size()) - 1))->Index;

    Log::Error(hasFeeds ? "[SpookyCatTown] data_feed.csv 에 SourceType=Farming 품목이 없어 과일을 고를 수 없다."
                        : "[SpookyCatTown] 사료 데이터가 없어 과일을 고를 수 없다.");
    return row.RewardIndex;
}

bool SpookyCatTownEventLogic::EnsureExchangeOffer() {
    // The encounter is in the progress but the offer is not, so the two can disagree; only then is
    // a new offer rolled.
    if (GetCurrentEncounter() != EncounterType::SurpriseExchange || _currentExchangeOffer.IsValid()) return false;
    _currentExchangeOffer = RollExchangeOffer();
    OnExchangeOffered.Raise(_currentExchangeOffer);
    return true;
}

bool SpookyCatTownEventLogic::CanExchange() const {
    return IsParticipationAllowed() && GetCurrentEncounter() == EncounterType::SurpriseExchange &&
           _currentExchangeOffer.IsValid() && GetSeasonToken() >= GetExchangeCost();
}

std::optional<SpookyCatTownExchangeOffer> SpookyCatTownEventLogic::TryExchange() {
    const int cost = GetExchangeCost();
    // Copied because CloseExchange empties the member before the event and the return value need
    // the offer.
    const SpookyCatTownExchangeOffer offer = _currentExchangeOffer;
    if (!CanExchange() || !SpendSeasonToken(cost)) return std::nullopt;
    if (!GrantReward(offer.RewardType, offer.RewardIndex, offer.Amount)) {
        Log::Error("[SpookyCatTown] 교환 상품 지급 실패 — 사탕 {}개를 환불한다. Offer={} Type={} Index={} Amount={}",
                   cost, offer.OfferIndex, offer.RewardType, offer.RewardIndex, offer.Amount);
        // After the refund the stop is not closed, so the same offer still stands.
        AddSeasonToken(cost);
        return std::nullopt;
    }
    CloseExchange("accepted");
    OnExchangeAccepted.Raise(offer);
    return offer;
}

bool SpookyCatTownEventLogic::SkipExchange() {
    if (GetCurrentEncounter() != EncounterType::SurpriseExchange) return false;
    CloseExchange("skipped");
    return true;
}

void SpookyCatTownEventLogic::CloseExchange(std::string_view result) {
    // Tracking comes first, since it reads the offer that ClearExchange empties.
    TrackExchange(result);
    ClearExchange();
    AdvanceToNextHouse();
}

void SpookyCatTownEventLogic::TrackExchange(std::string_view result) const {
    const SpookyCatTownExchangeOffer& offer = _currentExchangeOffer;
    if (!offer.IsValid()) return;
    Analytics::Track(AnalyticsEvents::LiveopsExchange(EventIndex, result, offer.OfferIndex, EnumName(offer.RewardType),
                                                      offer.Amount));
}

}  // namespace qm
