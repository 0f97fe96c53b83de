#include "ui/windows/result/LevelClearRewards.h"

#include <fmt/format.h>

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/LiveOpsEventData.h"
#include "data/gamedata/rows/SeasonData.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "events/frame/LiveOpsEventLogic.h"
#include "events/missionboard/BearFishEventLogic.h"
#include "events/missionboard/OtterClapPartyEventLogic.h"
#include "events/pinball/SummerPinballEventLogic.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "events/winstreak/WinStreakLogic.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/pass/SeasonPassLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "ui/windows/main/MainWindow.h"

namespace qm::LevelClearRewards {
namespace {

bool PaysTokensNow(const LiveOpsEventData& event) {
    return event.HasLevelClearToken() && GameLogic::LiveOpsEvent().IsParticipationAllowed(event.Index);
}

int TokenAmount(const LiveOpsEventData& event, bool isBoosted) {
    return isBoosted ? event.LevelClearTokenAdBoostedAmount : event.LevelClearTokenAmount;
}

}  // namespace

void TryEarnReward(const GameItem& reward, GameItemSource source) {
    if (reward.Amount > 0) GameLogic::Reward().EarnGameItem(reward, source);
}

void TryGrantSeasonExp() {
    if (!GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::SeasonPass)) return;
    SeasonPassLogic& pass = GameLogic::SeasonPass();
    const SeasonPeriodData* period = pass.GetActivePeriod(ServerTimeProvider::UtcNow());
    if (!period) return;
    const bool wasBankFull = pass.IsBonusBankFull();
    if (!pass.AddExp(1) || wasBankFull) return;
    MainWindow::EnqueuePendingCollectEffect({GameItemType::SeasonExp, 1, period->SeasonIndex});
}

void TryGrantLiveOpsTokenOnLevelClear(bool isBoosted) {
    for (const auto& [index, event] : GameDataContainer::LiveOpsEventsByIndex()) {
        const GameItem tokens{GameItemType::LiveOpsToken, TokenAmount(event, isBoosted), index};
        if (!PaysTokensNow(event) || tokens.Amount < 1) continue;
        if (!GameLogic::Reward().EarnGameItem(tokens, GameItemSource::LiveOpsReward)) continue;
        MainWindow::EnqueuePendingCollectEffect(tokens);
    }
}

void ReportLevelClear() {
    GameLogic::WinStreak().TryIncrementStreak(CurrentSave());
    GameLogic::BearFish().AddProgress(BearFishMissionType::LevelClear, 1);
    GameLogic::SummerPinball().AddMissionProgress(SummerPinballMissionType::PlayGame, 1);
    GameLogic::SpookyCatTown().AddMissionProgress(SpookyCatTownMissionType::PlayGame, 1);
    GameLogic::OtterClapParty().AddProgress(OtterClapPartyMissionType::LevelClear, 1);
}

void ReportCatRescue() {
    GameLogic::BearFish().AddProgress(BearFishMissionType::CatRescue, 1);
    GameLogic::OtterClapParty().AddProgress(OtterClapPartyMissionType::CatRescue, 1);
}

void ReportCatPlayAction() {
    GameLogic::BearFish().AddProgress(BearFishMissionType::CatPlayAction, 1);
    GameLogic::OtterClapParty().AddProgress(OtterClapPartyMissionType::CatPlayAction, 1);
}

const LiveOpsEventData* TryGetActiveLiveOpsEventWithLevelClearToken() {
    for (const auto& [index, event] : GameDataContainer::LiveOpsEventsByIndex()) {
        const auto record = GameLogic::LiveOpsEvent().GetLiveOpsSaveDataForEvent(index);
        if (PaysTokensNow(event) && !(record && record->IsEventCompleted)) return &event;
    }
    return nullptr;
}

std::string BuildLiveOpsBubbleText(const LiveOpsEventData* event, bool isBoosted) {
    if (!event || event->TokenSpriteAssetName.empty() || TokenAmount(*event, isBoosted) < 1) return "";
    return fmt::format(R"(<sprite="{}" index=0> x{})", event->TokenSpriteAssetName, TokenAmount(*event, isBoosted));
}

}  // namespace qm::LevelClearRewards
