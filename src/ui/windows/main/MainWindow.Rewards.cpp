#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <utility>

#include "analytics/Analytics.h"
#include "core/ProcessState.h"
#include "data/savedata/HeldSave.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "framework/core/SceneServices.h"
#include "logic/items/PendingRewardProcessor.h"
#include "logic/items/ThemePackageShopLogic.h"
#include "town/camera/ITownCamera.h"
#include "town/cats/flows/ICatAcquisitionFlow.h"
#include "town/land/TownRegionController.h"
#include "town/placement/ITownPlacement.h"
#include "town/rules/bus/CatBusRescuePresentationQueue.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/rules/cats/GameplayLogic.h"
#include "town/worldui/TownWorldParticleSystem.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/text/FullTownNotice.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/input/InstallCinematicSkip.h"
#include "ui/windows/main/MainWindow.h"
#include "ui/windows/shop/packages/ThemePackages.h"
#include "ui/windows/townmodes/PendingTileObjectInstall.h"

namespace qm {
namespace {

namespace Pending = PendingRewardProcessor;

constexpr Seconds ErrorDisplayTime = 3;
constexpr const char* AdoptRetryLaterTerm = "UI/Common/AdoptRetryLaterMessage";

ProcessState<std::deque<GameItem>> PendingCollectEffects;

void NotifyPendingRewardFailureOnce(GameItemType type, const Pending::Entry& entry, std::string_view term) {
    if (Pending::ShouldNotifyFailure(entry)) Pending::AddError(type, entry->Index, Localize(term));
}

/// Starts installing the first waiting theme that the town accepts. Those that it refuses wait for the next launch.
Task<bool> TryResumePendingThemePackageAsync() {
    for (const Pending::Entry& entry : Pending::GetPendingByType(GameItemType::TileObjectTheme)) {
        if (entry->Index < 1 || ThemePackageInstallDeferral::IsDeferred(entry->Index)) continue;
        if (co_await ThemePackageInstallNavigator::TryStartAsync(entry->Index)) co_return true;
        ThemePackageInstallDeferral::MarkDeferred(entry->Index);
    }
    co_return false;
}

void DropAlreadyOwnedCat(const Pending::Entry& entry) {
    Pending::MarkCompleted(entry);
    const std::string message =
        fmt::format("[MainWindow] Dropped pending cat reward already owned. Index={}, InstanceId={}", entry->Index,
                    entry->CatInstanceId);
    Log::Warning("{}", message);
    Analytics::Diagnostics::ReportCrashAsync(std::make_exception_ptr(Error(message))).Forget();
}

/// The gate takes one cat at a time, and the last one may still be getting its name. Land just bought is shown
/// before a cat that it makes room for comes in.
Task<> WaitForFreeGateAsync() {
    const auto arrivals = SceneServices::TryGet<ICatAcquisitionFlow>();
    const auto land = SceneServices::TryGet<ITownBoughtLand>();
    while ((arrivals && arrivals->IsAcquisitionSequenceActive()) || (land && land->IsShowingBoughtLand()))
        co_await NextFrame();
}

Task<> AdoptPendingCatAsync(Pending::Entry entry) {
    const auto fail = [&](std::string_view term) { NotifyPendingRewardFailureOnce(GameItemType::Cat, entry, term); };
    if (!Pending::IsPending(entry)) {
        co_return Log::Warning("[MainWindow] Skipping pending cat already consumed by another flow. Index={}",
                               entry->Index);
    }
    const auto cat = entry->CreateCatSaveData();
    if (!cat) co_return Pending::MarkCompleted(entry);
    const auto arrivals = SceneServices::TryGet<ICatAcquisitionFlow>();
    if (!arrivals) {
        Log::Warning("[MainWindow] Pending cat adoption unavailable: ICatAcquisitionFlow is not registered. Index={}",
                     entry->Index);
        co_return fail(AdoptRetryLaterTerm);
    }
    if (CatSpawnLogic::TryFindOwnedCatByInstanceId(CurrentSave(), entry->CatInstanceId))
        co_return DropAlreadyOwnedCat(entry);
    if (!GameplayLogic::CatSpawn().HasAvailableCatCapacity(CurrentSave()))
        co_return fail(FullTownNotice::Term(CurrentSave()));

    const HeldSave held = HeldSave::Current();
    Pending::MarkCompleted(entry);
    if (co_await arrivals->BeginResultAdoptionSequenceAsync(*cat)) co_return;
    // Back among the cats pending in her own save; one that took its place meanwhile never had her.
    if (!held.IsCurrent()) {
        co_return Log::Warning(
            "[MainWindow] Pending cat's save was replaced during her walk-in; nothing restored. "
            "Index={}",
            entry->Index);
    }
    Pending::Restore(entry);
    Log::Warning("[MainWindow] Pending cat adoption sequence failed. Index={}, InstanceId={}", entry->Index,
                 entry->CatInstanceId);
    fail(AdoptRetryLaterTerm);
}

}  // namespace

void MainWindow::EnqueuePendingCollectEffect(const GameItem& item) {
    if (item.Amount >= 1) PendingCollectEffects->push_back(item);
}

void MainWindow::HandlePendingRewardAdded() {
    if (!_isRunningOnShowFlow && !_isProcessingPendingRewardsOnly && !_isProcessingClaimManagement && IsOnTop())
        ProcessPendingRewardsOnlyAsync().Forget();
}

Task<> MainWindow::ProcessPendingRewardsOnlyAsync() {
    _isProcessingPendingRewardsOnly = true;
    const ScopeGuard endOfPass([this] {
        _isProcessingPendingRewardsOnly = false;
        bool hasStartedPass = false;
        if (std::exchange(_hasDeferredOnShowFlowRequest, false) && !_isRunningOnShowFlow && IsOnTop()) {
            RunOnShowFlowAsync(_onShowFlowVersion).Forget();
            hasStartedPass = true;
        }
        // The claim check that focus asked for during this pass, unless the pass just started makes it.
        if (std::exchange(_hasDeferredClaimManagementRequest, false) && !hasStartedPass)
            ProcessClaimManagementAsync().Forget();
    });
    co_await ProcessPendingRewardsAsync();
    if (IsAlive()) co_await ProcessPendingRescuesAsync();
    if (IsAlive()) ShowPendingRewardErrors();
}

Task<> MainWindow::ProcessPendingRewardsAsync() {
    if (!Pending::HasPendingRewards()) co_return;
    Pending::ClearErrors();
    // A theme takes the screen, and the rest waits for the next pass.
    if (co_await TryResumePendingThemePackageAsync() || !IsAlive()) co_return;
    co_await ProcessPendingTileObjectsAsync();
    // The cats waiting in this save: one that took its place during a walk-in has its own.
    const HeldSave held = HeldSave::Current();
    for (const Pending::Entry& entry : Pending::GetPendingByType(GameItemType::Cat)) {
        co_await WaitForFreeGateAsync();
        if (!held.IsCurrent()) co_return;
        if (IsAlive()) co_await AdoptPendingCatAsync(entry);
    }
}

Task<> MainWindow::ProcessPendingTileObjectsAsync() {
    co_await PendingTileObjectInstall::RunAsync(Handle<UIWindow>(this));
}

Task<> MainWindow::ProcessPendingRescuesAsync() {
    if (CatBusRescuePresentationQueue::Count() == 0) co_return;
    co_await WaitForFreeGateAsync();
    if (!IsAlive()) co_return;
    const auto arrivals = SceneServices::TryGet<ICatAcquisitionFlow>();
    if (!arrivals)
        co_return Log::Warning("[MainWindow] 재회 연출 보류 — ICatAcquisitionFlow 미등록. 다음 진입에서 재시도한다.");

    while (const auto instanceId = CatBusRescuePresentationQueue::TryDequeue()) {
        if (CatSpawnLogic::TryFindOwnedCatByInstanceId(CurrentSave(), *instanceId)) {
            co_await arrivals->BeginRescueArrivalSequenceAsync(*instanceId);
            co_return;
        }
        Log::Warning("[MainWindow] 재회 연출 대상이 Cats 에 없어 드롭합니다. InstanceId={}", *instanceId);
    }
}

void MainWindow::ShowPendingRewardErrors() {
    // A pass may end after another screen came up, as a toy game does; the notice would speak of a town out of view.
    if (!IsOnTop()) return Pending::WithdrawErrors();
    if (const auto error = Pending::GetFirstError(); error && !error->Message.empty())
        SystemMessageWindow::ShowMessageAsync(error->Message, Colors::White, ErrorDisplayTime).Forget();
    Pending::ClearErrors();
}

/// A level pays only once its screen has closed, which is after this window's pass has looked at the queue.
void MainWindow::DrainLateCollectEffects() {
    if (!PendingCollectEffects->empty() && !_isRunningOnShowFlow && !_isProcessingPendingRewardsOnly && IsOnTop())
        DrainPendingCollectEffectsAsync().Forget();
}

Task<> MainWindow::DrainPendingCollectEffectsAsync() {
    if (std::exchange(_isDrainingCollectEffects, true)) co_return;
    const ScopeGuard drained([this] { _isDrainingCollectEffects = false; });
    while (!PendingCollectEffects->empty() && CollectEffectManager::HasInstance()) {
        const GameItem item = PendingCollectEffects->front();
        PendingCollectEffects->pop_front();
        CollectEffectManager::Instance()->PlayCollectEffect(item);
        if (!PendingCollectEffects->empty()) co_await DelayUnscaled(_collectEffectSequentialIntervalSeconds);
    }
}

}  // namespace qm
