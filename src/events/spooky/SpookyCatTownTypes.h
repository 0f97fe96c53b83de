#pragma once

#include <vector>

#include "data/types/LiveOpsTypes.h"

namespace qm {

QM_ENUM(MysteryBoxResult, Top, Base);
/// The rules never resolve to `Knocking`, `Moving` or `TreeStop`: those are the view's.
QM_ENUM(SpookyCatTownPhase, HouseAppear, AwaitingChoice, Knocking, MysteryBox, BoxReveal, Moving, TreeStop,
        SurpriseExchange, Depleted);
QM_ENUM(SpookyCatTownTutorialInput, Unrestricted, None, Knock, Pass, Box);
QM_ENUM(SpookyCatTownTreeRewardSlot, Branch, Ground);

namespace SpookyCatTownTreeRewardSlots {
/// Where on the roadside tree a milestone's reward is shown.
constexpr SpookyCatTownTreeRewardSlot Resolve(SpookyCatTownRewardType type) {
    const bool isHeavy = type == SpookyCatTownRewardType::TileObject || type == SpookyCatTownRewardType::Cat;
    return isHeavy ? SpookyCatTownTreeRewardSlot::Ground : SpookyCatTownTreeRewardSlot::Branch;
}
}  // namespace SpookyCatTownTreeRewardSlots

struct SpookyCatTownKnockResult {
    int HouseTier = 0;
    int BaseBoxAmount = 0;
    int TopBoxAmount = 0;
};

struct SpookyCatTownBoxResult {
    MysteryBoxResult Result = MysteryBoxResult::Base;
    int SelectedBoxIndex = 0;
    int TopBoxIndex = 0;
    int SeasonTokenAmount = 0;
    /// What each box held.
    std::vector<int> BoxAmounts;
};

struct SpookyCatTownEncounterResult {
    EncounterType Encounter = EncounterType::House;
    bool IsPityForced = false;
    int AdSkipTicketAmount = 0;
};

struct SpookyCatTownExchangeOffer {
    bool IsValid() const { return OfferIndex >= 1 && Amount > 0; }

    int OfferIndex = 0;
    SpookyCatTownRewardType RewardType{};
    int RewardIndex = 0;
    int Amount = 0;
};

}  // namespace qm
