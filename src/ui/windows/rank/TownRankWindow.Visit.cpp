// The visit swaps the town scene itself: the player's own town is not kept while another's shows.

#include <functional>
#include <utility>

#include "app/auth/AuthManager.h"
#include "backend/sync/RemoteSaveManager.h"
#include "core/Error.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "core/ScopeGuard.h"
#include "framework/core/SceneServices.h"
#include "framework/scenes/SceneLoadingManager.h"
#include "framework/scenes/SceneName.h"
#include "town/bubbles/WorldBubble.h"
#include "town/camera/ITownCamera.h"
#include "town/cats/flows/ICatAcquisitionFlow.h"
#include "town/scene/TownRenderContext.h"
#include "town/scene/TownSimSceneController.h"
#include "town/scene/VisitTownSource.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/friends/SocialWindows.h"
#include "ui/windows/rank/TownRankWindow.h"
#include "ui/windows/rank/TownVisitWindow.h"

namespace qm {

namespace {

/// Who hides the bubbles from the start of a visit until the player is home again.
constexpr char Visit = 0;

/// A visit or the way home under way: what is asked for meanwhile, by a second tap or the back key, starts nothing.
/// Each start-over of the game begins a new boot, and a journey of the boot before, which the start-over overtook
/// wherever it was, neither bars the new boot's journeys nor goes on to swap the town that the new boot is building.
struct Travel {
    bool IsUnderWay = false;
    int Boot = 0;
};
ProcessState<Travel> travel;

/// Marks a journey under way for as long as the guard lives, in the boot that begins it.
ScopeGuard BeginJourney() {
    travel->IsUnderWay = true;
    return ScopeGuard([boot = travel->Boot] {
        if (travel->Boot == boot) travel->IsUnderWay = false;
    });
}

/// Asked after each step: a journey that the game's start-over overtook goes no further.
void StopIfOvertaken(int boot) {
    if (travel->Boot != boot) throw CancelledError();
}

/// The visit swaps the town out from under a cat on its way through the gate, which would break off a new cat's walk-in
/// once whatever paid for her, a watched ad among them, has been spent.
bool IsCatAtTheGate() {
    const auto gate = SceneServices::TryGet<ICatAcquisitionFlow>();
    return gate && gate->IsActionRunning();
}

/// From its check to the town's unload the gate is the visit's: a cat asked in meanwhile would have her walk-in broken
/// off by the unload, so she is refused, and comes in at home.
ScopeGuard HoldTheGate() {
    const auto gate = SceneServices::TryGet<ICatAcquisitionFlow>();
    return gate ? gate->HoldGate() : ScopeGuard();
}

void ResetTownCamera() {
    if (const auto camera = SceneServices::TryGet<ITownCamera>()) camera->ResetViewToWorldOrigin(true);
}

Task<> ReloadTownAsync(int boot) {
    co_await SceneLoadingManager::Instance()->UnloadSceneAsync(SceneName::Town);
    StopIfOvertaken(boot);
    co_await SceneLoadingManager::Instance()->LoadSceneAsync(SceneName::Town);
    StopIfOvertaken(boot);
}

/// A town that the broken visit has already unloaded is only loaded.
Task<> EnsureTownReloadedAsync(int boot) {
    const auto town = Scenes::Find(SceneName::Town);
    if (town && town->IsLoaded()) co_await SceneLoadingManager::Instance()->UnloadSceneAsync(SceneName::Town);
    StopIfOvertaken(boot);
    co_await SceneLoadingManager::Instance()->LoadSceneAsync(SceneName::Town);
    StopIfOvertaken(boot);
}

/// The player's own town is back: the main window over it, and the loading window gone.
Task<> ShowHomeAsync(int boot) {
    const auto ui = UIManager::Instance();
    StopIfOvertaken(boot);
    if (!ui->IsWindowInStack(WindowIds::Main)) co_await ui->Push(WindowIds::Main, true, false);
    StopIfOvertaken(boot);
    ResetTownCamera();
    co_await ui->RemoveWindow(WindowIds::Loading, true);
}

/// From under the loading window: the player's town from the save, with the main window over it.
Task<> RebuildLocalTownAsync(int boot) {
    co_await UIManager::Instance()->Clear(false);
    StopIfOvertaken(boot);
    co_await ReloadTownAsync(boot);
    co_await TownSimSceneController::LoadAsync();
    co_await ShowHomeAsync(boot);
}

/// Runs one step of a recovery, logging its failure in place of passing it on; a start-over ends the recovery.
Task<> AttemptAsync(std::string step, std::function<Task<>()> run) {
    try {
        co_await run();
    } catch (const CancelledError&) {
        throw;
    } catch (const std::exception& error) {
        Log::Error("[TownRankWindow] 방문 실패 후 복구 단계 '{}'도 실패했습니다: {}", step, error.what());
    }
}

/// After a visit broke off half-way: each step is tried whatever the one before did, so that the player is never left
/// under the loading window with no way out.
Task<> RecoverLocalTownAsync(int boot) {
    co_await AttemptAsync("Town", [boot] { return EnsureTownReloadedAsync(boot); });
    co_await AttemptAsync("TownSim", TownSimSceneController::LoadAsync);
    co_await ShowHomeAsync(boot);
}

Task<> EnterVisitAsync(int boot, LeaderboardEntryDto entry, VisitDataDto visitData) {
    const auto ui = UIManager::Instance();
    co_await ui->Clear(false);
    StopIfOvertaken(boot);
    co_await TownSimSceneController::UnloadAsync();
    StopIfOvertaken(boot);
    co_await ReloadTownAsync(boot);
    const auto window = co_await ui->Push<TownVisitWindow>(WindowIds::TownVisit, true, false);
    StopIfOvertaken(boot);
    if (window) {
        window->SetVisitTarget(visitData);
        window->SetVisitProfile(entry);
    } else {
        Log::Error("[TownRankWindow] TownVisitWindow 열기에 실패했습니다.");
    }
    ResetTownCamera();
    co_await ui->RemoveWindow(WindowIds::Loading, true);
}

}  // namespace

Task<> TownRankWindow::VisitAsync(LeaderboardEntryDto entry) {
    if (entry.Uid.empty() || !RemoteSaveManager::HasInstance()) {
        co_return Log::Debug("[TownRankWindow] No visit: the host has no uid, or there is no cloud.");
    }
    if (AuthManager::HasInstance() && AuthManager::Instance()->UserId() == entry.Uid) {
        co_return Log::Debug("[TownRankWindow] No visit: that town is the player's own.");
    }

    const int boot = travel->Boot;
    const Task<std::optional<VisitDataDto>> read = RemoteSaveManager::Instance()->GetVisitDataAsync(entry.Uid);
    std::optional<VisitDataDto> visitData;
    {
        // A town not read yet this run is waited for on the cloud, under the blocker.
        const bool isWaiting = !read.IsDone();
        if (isWaiting) SocialWindows::SetConnectionBlockerActive(true);
        const ScopeGuard done([isWaiting] {
            if (isWaiting) SocialWindows::SetConnectionBlockerActive(false);
        });
        visitData = co_await read;
    }
    if (!UIManager::HasInstance() || travel->Boot != boot) co_return;
    if (!visitData) co_return SocialWindows::ShowToast(Localize("UI/TownRank/VisitFailed"));
    co_await VisitTownAsync(std::move(entry), *visitData);
}

Task<> TownRankWindow::VisitTownAsync(LeaderboardEntryDto host, VisitDataDto visitData) {
    if (travel->IsUnderWay) {
        Log::Info("[TownRankWindow] A visit is already on its way; {} waits.", host.Uid);
        co_return SocialWindows::ShowToast(Localize("UI/TownRank/VisitUnderWay"));
    }
    if (IsCatAtTheGate()) {
        Log::Info("[TownRankWindow] A cat is at the gate; {} waits.", host.Uid);
        co_return SocialWindows::ShowToast(Localize("UI/TownRank/VisitCatAtGate"));
    }
    const ScopeGuard gateHeld = HoldTheGate();
    const int boot = travel->Boot;
    const ScopeGuard arrived = BeginJourney();
    const auto ui = UIManager::Instance();
    co_await ui->Push(WindowIds::Loading, true, false);
    StopIfOvertaken(boot);

    // The screen is empty on purpose until the visit window shows.
    const auto holdRepair = ui->HoldEmptyScreenRepair();
    TownRenderContext::SetPending(std::make_shared<VisitTownSource>(visitData));
    WorldBubbleBase::SetAllBubblesVisible(&Visit, false);
    std::exception_ptr failure;
    try {
        co_await EnterVisitAsync(boot, std::move(host), std::move(visitData));
    } catch (...) {
        failure = std::current_exception();
    }
    // The start-over has put the reservation and the bubbles back already, for the town that the new boot builds.
    if (travel->Boot != boot) {
        if (failure) std::rethrow_exception(failure);
        co_return;
    }
    if (TownRenderContext::ClearPending()) {
        Log::Error(
            "[TownRankWindow] 방문 진입이 중단되어 소비되지 못한 렌더 소스 예약을 폐기했습니다 — 그대로 두면 다음 Town "
            "로드가 이 방문 소스를 이어받습니다.");
        WorldBubbleBase::SetAllBubblesVisible(&Visit, true);
    }
    if (!failure) co_return;
    // The stack may be empty and the town gone: take the player home the way the return does.
    WorldBubbleBase::SetAllBubblesVisible(&Visit, true);
    co_await RecoverLocalTownAsync(boot);
    std::rethrow_exception(failure);
}

Task<> TownVisitWindow::ReturnToLocalTownAsync() {
    // The back button and the back key may both be pressed before the loading window covers them: one way home.
    if (!UIManager::HasInstance() || travel->IsUnderWay) co_return;
    const int boot = travel->Boot;
    const ScopeGuard returned = BeginJourney();
    const auto ui = UIManager::Instance();
    co_await ui->Push(WindowIds::Loading, true, false);
    StopIfOvertaken(boot);
    const auto holdRepair = ui->HoldEmptyScreenRepair();
    if (TownRenderContext::ClearPending()) {
        Log::Error("[TownVisitWindow] 복귀 시점에 소비되지 못한 렌더 소스 예약이 남아 있어 폐기했습니다.");
    }
    WorldBubbleBase::SetAllBubblesVisible(&Visit, true);
    co_await RebuildLocalTownAsync(boot);
}

void TownRankWindow::ResetVisitsForRestart() {
    // A host's town reserved but not yet shown would otherwise be what the new boot's town draws.
    TownRenderContext::ClearPending();
    WorldBubbleBase::SetAllBubblesVisible(&Visit, true);
    travel->IsUnderWay = false;
    ++travel->Boot;
}

}  // namespace qm
