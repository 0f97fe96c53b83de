/*
 * Fills bus seats in memory and takes a departure or a claim from request to report. `DepartAsync`
 * and `ClaimArrivalAsync` test and set one shared flag before starting a coroutine, so the two
 * kinds of trip shut each other out across slots. The coroutine lets `CatBusLogic` change the save
 * first, and on success brings the town, badges, notifications and analytics into line with it. It
 * then waits a frame with the flag still set, and a scope guard frees the flag at the end.
 */
#include "town/bus/CatBusSystem.h"

#include <algorithm>

#include "app/notifications/LocalNotificationManager.h"
#include "core/Log.h"
#include "core/ScopeGuard.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/rank/WeeklyScoreLogic.h"
#include "logic/reddot/RedDotServices.h"
#include "logic/time/ServerTimeProvider.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/rules/bus/CatBusAnalytics.h"
#include "town/rules/bus/CatBusClock.h"
#include "town/rules/bus/CatBusLogic.h"

namespace qm {

QM_COMPONENT(CatBusSystem);

// The start time in seconds seeds the one generator that each departure goes on drawing from.
CatBusSystem::CatBusSystem() : _random(static_cast<std::uint64_t>(CatBusClock::NowEpochSeconds())) {}

void CatBusSystem::Bind(Fields& fields) {
    fields.Optional("_catLifecycleSystem", _catLifecycleSystem);
}

void CatBusSystem::OnEnable() {
    SceneServices::Register<ICatBusBoarding>(this);
}

void CatBusSystem::OnDisable() {
    SceneServices::Unregister<ICatBusBoarding>(this);
    // Emptied without raising `OnSeatsChanged`, so a listener that outlives this component is not
    // told here.
    _seatedInstanceIdsBySlot.clear();
}

const std::vector<std::string>& CatBusSystem::GetSeatedInstanceIds(int slotIndex) {
    // Indexing makes an empty entry for a slot not seen before, so there is a list to refer to.
    // The reference shows later seat changes, and disabling the component ends its life.
    return _seatedInstanceIdsBySlot[slotIndex];
}

std::optional<int> CatBusSystem::TrySeat(int slotIndex, const std::string& catInstanceId) {
    if (catInstanceId.empty()) return std::nullopt;
    const PlayerSaveData* save = FindCurrentSave();
    const CatBusConfigData* config = save ? GameLogic::CatBus().GetConfig() : nullptr;
    if (!config) return std::nullopt;
    std::vector<std::string>& seats = _seatedInstanceIdsBySlot[slotIndex];
    // Tested before the ownership lookup below. The duplicate test looks at this slot's seats, not
    // at those of the others.
    if (std::ssize(seats) >= config->SeatCount || std::ranges::count(seats, catInstanceId) > 0) return std::nullopt;
    if (!save->CatsDomain().GetCatByInstanceId(catInstanceId)) return std::nullopt;
    seats.push_back(catInstanceId);
    OnSeatsChanged.Raise();
    // The index counts from 0: with two cats seated before, the list now holds three and the
    // answer is 2.
    return static_cast<int>(seats.size()) - 1;
}

bool CatBusSystem::TryUnseat(int slotIndex, const std::string& catInstanceId) {
    // Cats seated behind the removed one move up, so an index that `TrySeat` gave earlier may no
    // longer fit its cat.
    if (std::erase(_seatedInstanceIdsBySlot[slotIndex], catInstanceId) == 0) return false;
    OnSeatsChanged.Raise();
    return true;
}

void CatBusSystem::ClearSeats(int slotIndex) {
    std::vector<std::string>& seats = _seatedInstanceIdsBySlot[slotIndex];
    // Clearing an empty bus is no change, so listeners are not raised for it.
    if (seats.empty()) return;
    seats.clear();
    OnSeatsChanged.Raise();
}

Task<DepartResult> CatBusSystem::DepartAsync(int slotIndex, bool wasWarned) {
    PlayerSaveData* save = FindCurrentSave();
    if (_isTransactionRunning || !save) return TaskFromResult(DepartResult{.Failure = DepartFailure::SlotBusy});
    // Set before the coroutine starts, which relies on it and on the save checked above. From here
    // the guard in `RunDeparture` has to clear it.
    _isTransactionRunning = true;
    return RunDeparture(slotIndex, wasWarned);
}

Task<ClaimResult> CatBusSystem::ClaimArrivalAsync(int slotIndex) {
    PlayerSaveData* save = FindCurrentSave();
    if (_isTransactionRunning || !save) return TaskFromResult(ClaimResult{.Failure = ClaimFailure::NotArrived});
    _isTransactionRunning = true;
    return RunClaim(slotIndex);
}

Task<DepartResult> CatBusSystem::RunDeparture(int slotIndex, bool wasWarned) {
    const ScopeGuard done([this] { _isTransactionRunning = false; });
    PlayerSaveData& save = *FindCurrentSave();
    CatBusLogic& bus = GameLogic::CatBus();
    const std::int64_t now = CatBusClock::NowEpochSeconds();
    // Both values are read ahead of `Depart`, because the analytics report the state the player
    // departed from.
    const int missingBefore = bus.GetMissingCount(save);
    const bool wasPackageActive = bus.IsPackageActive(save, now);
    // A copy, so the list handed to the rules does not depend on the live seats, which are cleared
    // below.
    const std::vector<std::string> seated = GetSeatedInstanceIds(slotIndex);

    DepartResult result = bus.Depart(save, slotIndex, seated, now, _random);
    // A refused departure skips all of this: the seats stay filled and the caller gets the failure
    // in `result`.
    if (result.IsSuccess()) {
        ClearSeats(slotIndex);
        if (const auto lifecycle = FindLifecycle()) {
            for (const std::string& id : result.DepartedInstanceIds) lifecycle->TryDespawnCat(id, false);
        }
        WeeklyScoreLogic::AddWeeklyScore(save, WeeklyScoreKind::CatBusDepart, ServerTimeProvider::UtcNow());
        CatBusRedDotService::Sync();
        RescheduleNotifications();
        CatBusAnalytics::TrackDepart(slotIndex, missingBefore, wasPackageActive, wasWarned);
    }
    // The flag stays set over this wait, so a second request in the same frame is refused.
    co_await NextFrame(DestroyToken());
    co_return result;
}

Task<ClaimResult> CatBusSystem::RunClaim(int slotIndex) {
    const ScopeGuard done([this] { _isTransactionRunning = false; });
    PlayerSaveData& save = *FindCurrentSave();
    CatBusLogic& bus = GameLogic::CatBus();
    const std::int64_t now = CatBusClock::NowEpochSeconds();

    ClaimResult result = bus.ClaimArrival(save, slotIndex, now);
    if (result.IsSuccess()) {
        if (const auto lifecycle = FindLifecycle()) {
            for (const auto& cat : result.Returned) {
                // The claim already stands in the save, so a cat that fails to appear is logged
                // and the loop goes on to the next one.
                if (!lifecycle->TrySpawnOwnedCat(*cat))
                    Log::Warning(
                        "[CatBusSystem] 복귀 고양이 스폰 실패 — 다음 씬 로드에서 SpawnOwnedCatsFromSave 가 세운다. "
                        "InstanceId={}",
                        cat->CatInstanceId);
            }
        }
        for (const auto& pushedOut : result.PushedOut) {
            CatBusAnalytics::TrackMissingRemoved(pushedOut.get(), CatBusAnalytics::ReasonPushedOut, now);
        }
        PaintWorkshopRedDotService::SyncFromBalances();
        CatBusRedDotService::Sync();
        RescheduleNotifications();
        // The missing count is taken after the claim here, whereas a departure reports the count
        // from before.
        CatBusAnalytics::TrackClaim(slotIndex, result, bus.GetMissingCount(save));
    }
    co_await NextFrame(DestroyToken());
    co_return result;
}

Handle<CatLifecycleSystem> CatBusSystem::FindLifecycle() {
    // A system that was found is kept for later calls. A miss is not remembered, so the next call
    // searches again.
    if (!_catLifecycleSystem) _catLifecycleSystem = Scenes::FindComponent<CatLifecycleSystem>();
    if (!_catLifecycleSystem)
        Log::Warning(
            "[CatBusSystem] CatLifecycleSystem 을 찾지 못했습니다 — 월드 반영을 건너뜁니다(세이브는 이미 반영됨).");
    return _catLifecycleSystem;
}

void CatBusSystem::RescheduleNotifications() {
    if (LocalNotificationManager::HasInstance()) LocalNotificationManager::Instance()->RegisterLocalNotifications();
}

}  // namespace qm
