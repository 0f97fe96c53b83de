#include <vector>

#include "analytics/Analytics.h"
#include "analytics/generated/AnalyticsEvents.h"
#include "app/notifications/LocalNotificationManager.h"
#include "app/sound/SoundManager.h"
#include "core/Random.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "framework/core/SceneServices.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "puzzle/cats/ArrowNaturePreviewManager.h"
#include "puzzle/cats/LevelCatController.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/core/sessions/LevelDifficultyPolicy.h"
#include "puzzle/presentation/ArrowCameraController.h"
#include "town/camera/ITownCamera.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/happiness/IHappiness.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/cats/life/TutorialLevelSetup.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/worldui/TownWorldParticleSystem.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/stack/UIManager.h"
#include "ui/windows/puzzle/PlayArrowCoreWindow.h"
#include "ui/windows/result/LevelClearRewards.h"
#include "ui/windows/result/ResultFlow.h"

namespace qm {
namespace {

constexpr const char* LevelCompleteSfxKey = "CorePlay/sfx_arrow_levelcomplete";
constexpr float LevelSuccessCameraCenterMoveDurationSeconds = 0.5f;
constexpr float CatPlayActionExitOrthoSize = 3.5f;

/// The kind of the cat that played the level, or else of any of the player's, or else the starter's.
int ResolveResultCatId(const std::string& rewardCatInstanceId) {
    PlayerSaveData& save = CurrentSave();
    const auto played = CatSpawnLogic::TryFindOwnedCatByInstanceId(save, rewardCatInstanceId);
    if (played && played->CatId > 0) return played->CatId;
    std::vector<int> kinds;
    for (const auto& cat : save.Cats()) {
        if (cat->CatId > 0) kinds.push_back(cat->CatId);
    }
    return kinds.empty() ? GameConstants::TutorialStarterCatId : Random::Shared().Pick(kinds);
}

/// How long the cat that earned the coins stays where the camera came to it.
constexpr float CatStaysSeconds = 4;

/// It waits for its coins where the camera shows it, rather than walking off as they land.
void KeepCatStill(const std::string& catInstanceId) {
    const auto cats = SceneServices::TryGet<ICatLifecycleQuery>();
    if (const auto cat = cats ? cats->TryGetSpawnedCat(catInstanceId) : nullptr) cat->StayAWhile(CatStaysSeconds);
}

void FocusTownCameraOnCat(const std::string& catInstanceId) {
    const auto camera = SceneServices::TryGet<ITownCamera>();
    const auto cats = SceneServices::TryGet<ICatLifecycleQuery>();
    if (!camera || !cats) return;
    const auto cat = cats->TryGetSpawnedCat(catInstanceId);
    if (!cat) return;
    camera->FocusOnKeepingViewportY(cat);
    KeepCatStill(catInstanceId);
}

/// The camera comes to rest with the cat whole in view: it lets go once the cat stands still, and the cat stays a
/// while after.
void ReleaseTownCameraUnlessCatIsInFocus(const std::string& catInstanceId) {
    const auto camera = SceneServices::TryGet<ITownCamera>();
    if (camera && camera->IsFocusing() && !UIManager::Instance()->IsWindowInStack(WindowIds::CatFocus)) {
        KeepCatStill(catInstanceId);
        camera->FocusOffOnceSettled();
    }
}

void PlayCoinPopEffect(const std::string& catInstanceId) {
    const auto cats = SceneServices::TryGet<ICatLifecycleQuery>();
    const auto top = CatLifecycleSystem::TryResolveCatWorldPosition(cats, catInstanceId);
    if (!top) return;
    if (const auto particles = TownWorldParticleSystem::FindOrCreateInstance()) particles->PlayCoinPop(Vec2(*top));
}

Task<> ShowMainWindowAsync() {
    const auto ui = UIManager::Instance();
    if (ui->GetTopWindowId() != WindowIds::Main) co_await ui->Push(WindowIds::Main);
}

}  // namespace

Task<> PlayArrowCoreWindow::OnLevelClear() {
    const ArrowSessionRef session = Session();
    if (_isEndingSequenceInProgress || !session) co_return;
    const int level = ResolvePlayerLevel();
    SetEndingSequenceInProgress(true);
    if (session->IsLevel()) {
        _scene.GameController->RecordLevelSuccess();
        TutorialLevelSetup::CleanupOnLevelClear();
        const int catCount = static_cast<int>(CurrentSave().Cats().size());
        Analytics::Track(AnalyticsEvents::LevelClear(level, catCount, session->DifficultyIndex(), session->Seed()));
    }
    GameLogic::TutorialProgress().TryCompletePinchZoomTutorial(session.get());
    UnbindGameController();
    SetDifficultyBadgeVisible(false);
    ForgetSession(_sessionKey);

    if (session->IsLevel()) {
        co_await FinishLevelAsync(
            level, LevelDifficultyPolicy::ResolveLevelClearHeartReward(level, session->DifficultyType()));
    } else {
        co_await OnCatPlayActionLevelClearAsync(session->CatPlayActionId());
    }
}

Task<> PlayArrowCoreWindow::FinishLevelAsync(int level, int coins) {
    const Handle self(this);
    const std::string rewardCatInstanceId = ResolveRewardCatInstanceId();
    ResultFlow::ClearedLevel cleared{level, coins, ResolveResultCatId(rewardCatInstanceId), _resultAdoption};
    // Written with the raised level, so that a quit before the card is answered loses none of it: the next start pays.
    LevelClearRewards::KeepUnpaidLevelClear(level, coins, rewardCatInstanceId);
    // On the disk before the cheer: the card shows the clear as the player's, and a kill over it must not take it back.
    if (SaveDataController* controller = SaveDataController::Find()) controller->RequestDurableSave();

    // The level has risen and cannot be played again, so quitting during the cheer must not lose its free cat.
    GameLogic::TutorialProgress().TryCompleteFirstLaunchTutorial();
    if (!ResultFlow::ShouldShowResultAdoptPaidButtons(level)) {
        cleared.IsAdoptionPreGranted = ResultAdoption::TryGrantCatAdoptionReward(cleared.Candidate);
    }

    PlaySfx(LevelCompleteSfxKey);
    if (_scene.CameraController) {
        _scene.CameraController
            ->PlayCenteringAsync(LevelSuccessCameraCenterMoveDurationSeconds, GetEffectVisualCancellationToken())
            .Forget();
    }
    if (const auto preview = ArrowNaturePreviewManager::Instance()) preview->PlayPreviewFrontHideAnimation();
    co_await PlayLevelClearEffectAsync();
    if (!self) co_return;

    // The texts would show round the dialog.
    ResetCatOpportunityIntroVisualState();
    SetActive(_endingText, false);
    const ResultWindowOutcome outcome = co_await ResultFlow::ShowResultWindowAndCloseCoreplayAsync(cleared);
    if (ResultFlow::ShouldShowResultAdoptPaidButtons(level)) {
        ResultAdoption::UpdatePendingCatAdoptSession(cleared.Candidate, outcome.DidAdoptCat);
    }
    LevelClearRewards::PayUnpaidLevelClear(outcome.HeartAmount, outcome.DidAdoptCat ? &cleared.Candidate : nullptr);

    // An adopted cat's arrival has the camera to itself.
    if (outcome.DidAdoptCat) co_return co_await ShowMainWindowAsync();
    FocusTownCameraOnCat(rewardCatInstanceId);
    co_await DelayUnscaled(_postWindowCloseRewardVisualDelaySeconds);
    if (!self) co_return;
    PlayCoinPopEffect(rewardCatInstanceId);
    co_await ShowMainWindowAsync();
    ReleaseTownCameraUnlessCatIsInFocus(rewardCatInstanceId);
}

std::string PlayArrowCoreWindow::ResolveRewardCatInstanceId() const {
    if (_resultAdoption.Cat) return "";
    const bool hasLevelCat = _scene.LevelCat && !_scene.LevelCat->CatInstanceId().empty();
    return hasLevelCat ? _scene.LevelCat->CatInstanceId() : _catInstanceId;
}

Task<> PlayArrowCoreWindow::OnCatPlayActionLevelClearAsync(int catPlayActionId) {
    const Handle self(this);
    if (const auto happiness = SceneServices::TryGet<IHappinessGain>()) {
        happiness->ApplyPlayGainToAllOwned(_catInstanceId, catPlayActionId);
    }
    constexpr GameItemSource Source = GameItemSource::CatPlayActionClear;
    GameLogic::Reward().SpendGameItem({GameItemType::CatPlayAction, 1, catPlayActionId}, Source);
    if (LocalNotificationManager::HasInstance()) LocalNotificationManager::Instance()->RecalculatePlayCatNotification();
    const GameItem gems{GameItemType::Gem, ArrowGameController::ResolveCatPlayActionRewardAmount(catPlayActionId)};
    LevelClearRewards::TryEarnReward(gems, Source);
    LevelClearRewards::ReportCatPlayAction();

    if (const auto camera = SceneServices::TryGet<ITownCamera>())
        camera->SetOrthoSize(CatPlayActionExitOrthoSize, true);
    PlaySfx(LevelCompleteSfxKey);
    PlayToyWonLook();
    co_await DelayUnscaled(_virtualLevelClearEffectDurationSeconds);
    if (!self) co_return;
    co_await UIManager::Instance()->RemoveWindow(WindowId());
    co_await DelayUnscaled(_postWindowCloseRewardVisualDelaySeconds);
    if (!self) co_return;
    if (gems.Amount > 0 && CollectEffectManager::HasInstance())
        CollectEffectManager::Instance()->PlayCollectEffect(gems);
    ReleaseTownCameraUnlessCatIsInFocus(_catInstanceId);
}

}  // namespace qm
