/*
 * Carries the pay for a cleared level through one record in the save: it is kept when the level is
 * cleared, may be raised once an ad has been watched, and is taken out again when it is paid. The
 * record itself is the sign that something is owed, so a second payment finds nothing and returns.
 * Paying hands out coins, season exp and event tokens, queues their effects on MainWindow, and
 * then moves the win streak and the mission events on. The same event checks also serve the result
 * window, which asks here for the event and token text to show.
 */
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
#include "town/rules/cats/CatSpawnLogic.h"
#include "ui/windows/main/MainWindow.h"

namespace qm::LevelClearRewards {
namespace {

// Asked when the clear is kept and again when it is paid, so an event that has stopped taking part
// in between pays nothing.
bool PaysTokensNow(const LiveOpsEventData& event) {
    return event.HasLevelClearToken() && GameLogic::LiveOpsEvent().IsParticipationAllowed(event.Index);
}

int TokenAmount(const LiveOpsEventData& event, bool isBoosted) {
    return isBoosted ? event.LevelClearTokenAdBoostedAmount : event.LevelClearTokenAmount;
}

bool IsSeasonPassTakingExp() {
    return GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::SeasonPass) &&
           GameLogic::SeasonPass().GetActivePeriod(ServerTimeProvider::UtcNow());
}

// Does nothing for the 0 that is kept when no season was taking exp at the time of the clear, nor
// when the season has ended since.
void TryGrantSeasonExp(int amount) {
    if (amount < 1 || !IsSeasonPassTakingExp()) return;
    SeasonPassLogic& pass = GameLogic::SeasonPass();
    const SeasonPeriodData* period = pass.GetActivePeriod(ServerTimeProvider::UtcNow());
    // Read before AddExp, because that call may itself fill the bank. The exp that fills it still
    // gets its effect; exp added to a bank that was already full gets none.
    const bool wasBankFull = pass.IsBonusBankFull();
    if (!pass.AddExp(amount) || wasBankFull) return;
    MainWindow::EnqueuePendingCollectEffect({GameItemType::SeasonExp, amount, period->SeasonIndex});
}

void TryGrantLiveOpsTokens(const OrderedMap<int, int>& kept, bool isBoosted) {
    for (const auto& [index, amount] : kept) {
        const LiveOpsEventData* event = GameDataContainer::LiveOpsEventsByIndex().Find(index);
        if (!event || !PaysTokensNow(*event)) continue;
        // An unboosted payment uses the amount kept at the clear, a boosted one the event's data
        // as it stands now. With 3 kept and a boosted amount of 6, the player gets 3 or 6, not 9.
        const GameItem tokens{GameItemType::LiveOpsToken, isBoosted ? TokenAmount(*event, true) : amount, index};
        if (tokens.Amount < 1) continue;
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

}  // namespace

void TryEarnReward(const GameItem& reward, GameItemSource source) {
    if (reward.Amount > 0) GameLogic::Reward().EarnGameItem(reward, source);
}

void KeepUnpaidLevelClear(int level, int coins, const std::string& catInstanceId) {
    PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    // The save has room for one record, so an older one is paid at its kept amounts before the new
    // one takes its place. Without this step its coins and progress would be lost.
    PayUnpaidLevelClear();
    UnpaidLevelClearSaveRecord unpaid{level, std::max(coins, 0), catInstanceId, IsSeasonPassTakingExp() ? 1 : 0};
    for (const auto& [index, event] : GameDataContainer::LiveOpsEventsByIndex()) {
        // An event left out here gets nothing later, even with a boost, since the payment goes
        // through the kept indices.
        if (PaysTokensNow(event) && TokenAmount(event, false) > 0) unpaid.Tokens.Set(index, TokenAmount(event, false));
    }
    save->Progress().SetUnpaidLevelClear(std::move(unpaid));
}

void RaiseUnpaidLevelClear(int level, int coins) {
    PlayerSaveData* save = FindCurrentSave();
    if (!save || !save->Progress().UnpaidLevelClear() || save->Progress().UnpaidLevelClear()->Level != level) return;
    UnpaidLevelClearSaveRecord raised = *save->Progress().UnpaidLevelClear();
    // Never lowers what is kept: 40 kept and 80 given makes 80, while 80 kept and 40 given stays
    // 80.
    raised.Coins = std::max(coins, raised.Coins);
    // The flag has to be stored too. Once the kept coins are 80, a payment of 80 no longer exceeds
    // them and would not look boosted by its amount.
    raised.IsAdBoosted = true;
    save->Progress().SetUnpaidLevelClear(std::move(raised));
    // As a payment is: the ad has been watched, and a kill before the close must not take back what it raised.
    if (SaveDataController* controller = SaveDataController::Find()) controller->RequestDurableSave();
}

void PayUnpaidLevelClear(std::optional<int> coins, const ResultAdoption::Candidate* adopted) {
    PlayerSaveData* save = FindCurrentSave();
    if (!save || !save->Progress().UnpaidLevelClear()) return;
    // A copy, because the next line removes the record from the save while its values are still
    // needed below.
    const UnpaidLevelClearSaveRecord unpaid = *save->Progress().UnpaidLevelClear();
    save->Progress().SetUnpaidLevelClear(std::nullopt);

    // The card's amount replaces the kept one even when it is lower; without one the kept coins
    // are paid.
    const GameItem earned{GameItemType::Coin, std::max(coins.value_or(unpaid.Coins), 0)};
    TryEarnReward(earned, GameItemSource::ArrowLevelClear);
    // With an adopted cat the coins count towards its total, the missions hear of a rescue, and no
    // coin effect is queued.
    if (adopted) {
        ResultAdoption::RecordAdoptionCandidateCoinTotal(*adopted, earned.Amount);
        ReportCatRescue();
    } else {
        CatSpawnLogic::RecordCoinTotalByInstanceId(unpaid.CatInstanceId, earned.Amount);
        MainWindow::EnqueuePendingCollectEffect(earned);
    }
    TryGrantSeasonExp(unpaid.SeasonExp);
    // Two ways to be boosted: the stored flag, or a card that gave more than was kept, such as 80
    // against 40.
    TryGrantLiveOpsTokens(unpaid.Tokens, unpaid.IsAdBoosted || earned.Amount > unpaid.Coins);
    ReportLevelClear();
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
        // An event without save data counts as not completed, so it can still be shown before its
        // first token.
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
