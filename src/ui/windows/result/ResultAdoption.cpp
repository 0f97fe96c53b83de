/*
 * Decides which cat a level offers and makes it the player's. ResolveCandidate picks the cat,
 * TryGrantCatAdoptionReward brings it home or adds it to the pending rewards, and
 * RecordAdoptionCandidateCoinTotal credits the level's coins to it afterwards. A new cat lives
 * outside the save as a shared record, remembered by session key, and its data is copied onto the
 * pending reward after the grant and again when its coins change. A rescued cat is already in the
 * save and is reached by its instance id.
 */
#include "ui/windows/result/ResultAdoption.h"

#include <algorithm>
#include <map>
#include <set>

#include "core/ProcessState.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatData.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "puzzle/core/sessions/LevelDifficultyPolicy.h"
#include "town/rules/bus/CatBusLogic.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/rules/cats/GameplayLogic.h"
#include "town/rules/cats/PendingCatAdoptSession.h"
#include "ui/cats/CatBusUiUtil.h"

namespace qm::ResultAdoption {
namespace {

using GameConstants::TutorialStarterCatId;

struct SessionMemory {
    std::map<std::string, std::shared_ptr<CatSaveRecord>> CandidateBySessionKey;
    std::set<std::string> ConsumedIntroSessionKeys;
};

ProcessState<SessionMemory> Memory;

// Gives no cat when the game data has no row for the starter, and the level then offers none.
std::shared_ptr<CatSaveRecord> CreateTutorialStarter() {
    if (!GameDataContainer::CatsByIndex().Find(TutorialStarterCatId)) return nullptr;
    const auto cat = std::make_shared<CatSaveRecord>(TutorialStarterCatId);
    cat->EnsureDefaults();
    return cat;
}

bool OwnsStarter(const PlayerSaveData& save) {
    const auto isStarter = [](const auto& cat) { return cat->CatId == TutorialStarterCatId; };
    const auto bringsStarter = [](const auto& reward) {
        return reward->Is(GameItemType::Cat) && reward->Index == TutorialStarterCatId;
    };
    // The starter may be away on the bus, riding or lost on a trip, and still comes home.
    return std::ranges::any_of(save.Cats(), isStarter) || std::ranges::any_of(save.PendingRewards(), bringsStarter) ||
           CatBusLogic::CollectAwayCatIds(save).contains(TutorialStarterCatId);
}

// Asking again with the same key gives the same shared record, so the cat that was shown is the
// one that is granted. With an empty key nothing is remembered and each call may make another cat.
// A failed attempt is not remembered either, so the next call tries again.
std::shared_ptr<CatSaveRecord> ResolveNewCat(PlayerSaveData& save, const std::string& sessionKey) {
    auto& offered = Memory->CandidateBySessionKey;
    if (const auto known = offered.find(sessionKey); known != offered.end()) return known->second;
    const auto cat = GameplayLogic::CatSpawn().TryCreateAdoptionOpportunityCatSaveData(save);
    if (cat && !sessionKey.empty()) offered[sessionKey] = cat;
    return cat;
}

bool IsNewCodexBookCat(const PlayerSaveData& save, int catId) {
    return std::ranges::count(save.CatsDomain().AdoptCatAtLeastOnce(), catId) == 0;
}

/// So that the cat which arrives in the town is this very one.
void ApplyPendingCatRewardData(CatSaveRecord& cat) {
    PlayerSaveData& save = CurrentSave();
    const auto& rewards = save.PendingRewards();
    // Searched from the back, so that of several waiting rewards for the same cat id the latest is
    // taken. A reward without an instance id is still open to any cat of that id; one that has an
    // id must be this cat's own.
    const auto newest = std::find_if(rewards.rbegin(), rewards.rend(), [&](const auto& reward) {
        return reward->Is(GameItemType::Cat) && reward->Index == cat.CatId &&
               (reward->CatInstanceId.empty() || reward->CatInstanceId == cat.CatInstanceId);
    });
    if (newest == rewards.rend()) return;
    (*newest)->ApplyCatSaveData(&cat);
    save.MarkDirty();
}

}  // namespace

Candidate ResolveCandidate(int level, const std::string& sessionKey) {
    PlayerSaveData* save = FindCurrentSave();
    // Comes before the check for a save, so the starter can be offered even when there is none.
    if (level == TutorialStarterLevel) {
        // The first level is played again after a lost progress, by a player whose town kept the starter cat.
        return {.Cat = save && OwnsStarter(*save) ? nullptr : CreateTutorialStarter()};
    }
    if (!save || !LevelDifficultyPolicy::IsCatAdoptionOpportunityLevel(level)) return {};
    // A missing cat goes ahead of a new one. No new cat is made for the session while one is
    // waiting to be brought home.
    if (const auto missing = GameLogic::CatBus().TryPeekRescueTarget(*save)) {
        return {.Cat = missing->Cat, .IsRescue = true};
    }
    const auto cat = ResolveNewCat(*save, sessionKey);
    return {.Cat = cat, .IsNew = cat && IsNewCodexBookCat(*save, cat->CatId)};
}

void ClearResultAdoptionCandidate(const std::string& sessionKey) {
    Memory->CandidateBySessionKey.erase(sessionKey);
    Memory->ConsumedIntroSessionKeys.erase(sessionKey);
}

bool IsCatOpportunityIntroConsumed(const std::string& sessionKey) {
    return Memory->ConsumedIntroSessionKeys.contains(sessionKey);
}

void MarkCatOpportunityIntroConsumed(const std::string& sessionKey) {
    // A session without a key is never marked, so its introduction always counts as not yet shown.
    if (!sessionKey.empty()) Memory->ConsumedIntroSessionKeys.insert(sessionKey);
}

bool TryGrantCatAdoptionReward(const Candidate& candidate) {
    if (!candidate.Cat) return false;
    if (candidate.IsRescue) return CatBusUiUtil::TryRescueMissingCat(candidate.Cat->CatInstanceId);
    const GameItem cat{GameItemType::Cat, 1, candidate.Cat->CatId};
    // The reward has to be earned first, as the copy below looks for it among the pending ones. If
    // earning fails, nothing is copied and the cat counts as not adopted.
    if (!GameLogic::Reward().EarnGameItem(cat, GameItemSource::ArrowLevelClear)) return false;
    ApplyPendingCatRewardData(*candidate.Cat);
    return true;
}

void RecordAdoptionCandidateCoinTotal(const Candidate& candidate, int coinAmount) {
    if (!candidate.Cat || coinAmount < 1) return;
    CatSaveRecord& cat = *candidate.Cat;
    if (candidate.IsRescue) return CatSpawnLogic::RecordCoinTotalByInstanceId(cat.CatInstanceId, coinAmount);
    // Adds to the candidate's own record and copies the whole of it onto the pending reward once
    // more. A cat at 0 that is credited with 120 arrives in the town with 120. This belongs after
    // the grant, because before it there is no reward to update.
    cat.CoinTotal = std::max(cat.CoinTotal + coinAmount, 0);
    ApplyPendingCatRewardData(cat);
}

void UpdatePendingCatAdoptSession(const Candidate& candidate, bool didAdoptCat) {
    if (!candidate.Cat) return;
    if (didAdoptCat) {
        PendingCatAdoptSession::Clear();
    } else if (candidate.IsRescue) {
        // A rescue is held with its instance id too, since it is one particular cat; a new cat is
        // held by its cat id alone.
        PendingCatAdoptSession::HoldRescue(candidate.Cat->CatId, candidate.Cat->CatInstanceId);
    } else {
        PendingCatAdoptSession::Hold(candidate.Cat->CatId);
    }
}

}  // namespace qm::ResultAdoption
