// The visit swaps the town scene itself: the player's own town is not kept while another's shows.

#include <functional>
#include <utility>

#include "app/auth/AuthManager.h"
#include "backend/sync/RemoteSaveManager.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "core/ScopeGuard.h"
#include "framework/core/SceneServices.h"
#include "framework/scenes/SceneLoadingManager.h"
#include "framework/scenes/SceneName.h"
#include "town/bubbles/WorldBubble.h"
#include "town/camera/ITownCamera.h"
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
ProcessState<bool> isTravelling;

void ResetTownCamera() {
    if (const auto camera = SceneServices::TryGet<ITownCamera>()) camera->ResetViewToWorldOrigin(true);
}

Task<> ReloadTownAsync() {
    co_await SceneLoadingManager::Instance()->UnloadSceneAsync(SceneName::Town);
    co_await SceneLoadingManager::Instance()->LoadSceneAsync(SceneName::Town);
}

/// A town that the broken visit has already unloaded is only loaded.
Task<> EnsureTownReloadedAsync() {
    const auto town = Scenes::Find(SceneName::Town);
    if (town && town->IsLoaded()) co_await SceneLoadingManager::Instance()->UnloadSceneAsync(SceneName::Town);
    co_await SceneLoadingManager::Instance()->LoadSceneAsync(SceneName::Town);
}

/// The player's own town is back: the main window over it, and the loading window gone.
Task<> ShowHomeAsync() {
    const auto ui = UIManager::Instance();
    if (!ui->IsWindowInStack(WindowIds::Main)) co_await ui->Push(WindowIds::Main, true, false);
    ResetTownCamera();
    co_await ui->RemoveWindow(WindowIds::Loading, true);
}

/// From under the loading window: the player's town from the save, with the main window over it.
Task<> RebuildLocalTownAsync() {
    co_await UIManager::Instance()->Clear(false);
    co_await ReloadTownAsync();
    co_await TownSimSceneController::LoadAsync();
    co_await ShowHomeAsync();
}

/// Runs one step of a recovery, logging its failure in place of passing it on.
Task<> AttemptAsync(std::string step, std::function<Task<>()> run) {
    try {
        co_await run();
    } catch (const std::exception& error) {
        Log::Error("[TownRankWindow] 방문 실패 후 복구 단계 '{}'도 실패했습니다: {}", step, error.what());
    }
}

/// After a visit broke off half-way: each step is tried whatever the one before did, so that the player is never left
/// under the loading window with no way out.
Task<> RecoverLocalTownAsync() {
    co_await AttemptAsync("Town", EnsureTownReloadedAsync);
    co_await AttemptAsync("TownSim", TownSimSceneController::LoadAsync);
    co_await ShowHomeAsync();
}

Task<> EnterVisitAsync(LeaderboardEntryDto entry, VisitDataDto visitData) {
    const auto ui = UIManager::Instance();
    co_await ui->Clear(false);
    co_await TownSimSceneController::UnloadAsync();
    co_await ReloadTownAsync();
    const auto window = co_await ui->Push<TownVisitWindow>(WindowIds::TownVisit, true, false);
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
    if (entry.Uid.empty() || !RemoteSaveManager::HasInstance()) co_return;
    if (AuthManager::HasInstance() && AuthManager::Instance()->UserId() == entry.Uid) co_return;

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
    if (!UIManager::HasInstance()) co_return;
    if (!visitData) co_return SocialWindows::ShowToast(Localize("UI/TownRank/VisitFailed"));
    co_await VisitTownAsync(std::move(entry), *visitData);
}

Task<> TownRankWindow::VisitTownAsync(LeaderboardEntryDto host, VisitDataDto visitData) {
    if (std::exchange(*isTravelling, true)) co_return;
    const ScopeGuard arrived([] { *isTravelling = false; });
    const auto ui = UIManager::Instance();
    co_await ui->Push(WindowIds::Loading, true, false);

    // The screen is empty on purpose until the visit window shows.
    const auto holdRepair = ui->HoldEmptyScreenRepair();
    TownRenderContext::SetPending(std::make_shared<VisitTownSource>(visitData));
    WorldBubbleBase::SetAllBubblesVisible(&Visit, false);
    std::exception_ptr failure;
    try {
        co_await EnterVisitAsync(std::move(host), std::move(visitData));
    } catch (...) {
        failure = std::current_exception();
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
    co_await RecoverLocalTownAsync();
    std::rethrow_exception(failure);
}

Task<> TownVisitWindow::ReturnToLocalTownAsync() {
    // The back button and the back key may both be pressed before the loading window covers them: one way home.
    if (!UIManager::HasInstance() || std::exchange(*isTravelling, true)) co_return;
    const ScopeGuard returned([] { *isTravelling = false; });
    const auto ui = UIManager::Instance();
    co_await ui->Push(WindowIds::Loading, true, false);
    const auto holdRepair = ui->HoldEmptyScreenRepair();
    if (TownRenderContext::ClearPending()) {
        Log::Error("[TownVisitWindow] 복귀 시점에 소비되지 못한 렌더 소스 예약이 남아 있어 폐기했습니다.");
    }
    WorldBubbleBase::SetAllBubblesVisible(&Visit, true);
    co_await RebuildLocalTownAsync();
}

}  // namespace qm
