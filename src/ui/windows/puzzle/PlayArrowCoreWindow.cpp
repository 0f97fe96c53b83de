/*
 * Runs the puzzle window from being shown to being hidden: it puts the town to rest, takes over a
 * loaded scene, feeds it input and gives everything back. OnShow suspends the town and keeps the
 * view dark, BindArrowScene swaps the scene in and wires its events, and BeginPlay uncovers the
 * board. Update and LateUpdate then serve the bound scene frame by frame. The state they share is
 * _scene: the questions about the session go through its game controller, so they answer no once
 * that is unbound. Teardown therefore runs in order, with whatever needs the controller, the scene
 * or the cat's id before the step that clears it.
 */
#include "ui/windows/puzzle/PlayArrowCoreWindow.h"

#include "app/quality/AutoQualityManager.h"
#include "data/savedata/SaveDataController.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "framework/core/SceneServices.h"
#include "framework/scenes/SceneName.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/board/GridArrowBoard.h"
#include "puzzle/core/play/ArrowGameController.h"
#include "puzzle/core/sessions/ArrowSessionManager.h"
#include "puzzle/presentation/ArrowCameraController.h"
#include "puzzle/presentation/ArrowFeedbackController.h"
#include "puzzle/presentation/ArrowInputController.h"
#include "town/camera/ITownCamera.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/flows/CatPlayPartner.h"
#include "town/cats/life/ICatLifecycle.h"
#include "town/rules/care/CatThinkingGuideLogic.h"
#include "town/worldui/TownWorldUiSystem.h"
#include "ui/cats/UICatSpine.h"
#include "ui/stack/ITownSuspend.h"
#include "ui/stack/UIManager.h"
#include "ui/windows/cats/CatFocusWindow.h"
#include "ui/windows/puzzle/BoardCatView.h"
#include "ui/windows/puzzle/CatPlayTargetPreview.h"
#include "ui/windows/puzzle/PlayArrowLifeCell.h"

namespace qm {
namespace {

constexpr float FishingRodOrthoSize = 15;
/// As a share of the view's width.
constexpr float FishingRodCenterOffset = 0.05f;

// Without a quality manager the request is dropped, so the window also works where none has been
// made.
void SetPowerProfile(PowerProfile profile) {
    if (AutoQualityManager::HasInstance()) AutoQualityManager::Instance()->SetPowerProfile(profile);
}

// BindArrowScene takes this lock and ResumeTown releases it. Without a town camera it does
// nothing.
void SetTownCameraLocked(bool isLocked) {
    if (const auto camera = SceneServices::TryGet<ITownCamera>()) camera->SetExternalInputLocked(isLocked);
}

}  // namespace

QM_COMPONENT(PlayArrowCoreWindow);

void PlayArrowCoreWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_gameView", _gameView);
    fields.Required("_tapParticleSystem", _tapParticleSystem);
    fields.Required("_catPlayActionTargetView", _catPlayActionTargetView);
    // The slot in the array tells which edge a cue belongs to, so a swap among these four would
    // put one edge's tab at another.
    fields.Required("_leftEdgeCue", _boardEdgeCues[0]);
    fields.Required("_rightEdgeCue", _boardEdgeCues[1]);
    fields.Required("_bottomEdgeCue", _boardEdgeCues[2]);
    fields.Required("_topEdgeCue", _boardEdgeCues[3]);
    fields.Required("_edgeRowMark", _edgeRowMark);
    fields.Value("_dragThreshold", _dragThreshold);
    fields.Value("_mouseZoomSpeed", _mouseZoomSpeed);

    fields.Required("_levelText", _levelText);
    fields.Required("_difficultTextObject", _difficultTextObject);
    fields.Required("_arrowProgressSlider", _arrowProgressSlider);
    fields.Required("_lifeCellPrefab", _lifeCellPrefab);
    fields.Required("_lifeCellRoot", _lifeCellRoot);
    fields.Required("_catPlayActionProgressCellPrefab", _catPlayActionProgressCellPrefab);
    fields.Required("_catPlayActionProgressCellRoot", _catPlayActionProgressCellRoot);
    fields.Required("_backButton", _backButton);
    fields.Required("_allPathPreviewButton", _allPathPreviewButton);
    fields.Required("_allPathPreviewOnObject", _allPathPreviewOnObject);
    fields.Required("_allPathPreviewOffObject", _allPathPreviewOffObject);

    fields.Required("_getHintButton", _getHintButton);
    fields.Required("_hintFreeBadgeObject", _hintFreeBadgeObject);
    fields.Required("_hintCostBadgeObject", _hintCostBadgeObject);
    fields.Required("_hintCostText", _hintCostText);

    fields.Required("_tutorialLine", _tutorialLine);
    fields.Required("_tutorialText", _tutorialText);
    fields.Required("_coreplayTutorialImage", _coreplayTutorialImage);
    fields.Required("_pinchZoomTutorialRoot", _pinchZoomTutorialRoot);
    fields.Required("_boardFrame", _boardFrame);
    fields.Required("_levelCatView", _levelCatView);

    fields.Required("_failedEffectRoot", _failedEffectRoot);
    fields.Required("_endingText", _endingText);
    fields.Required("_endingParticleSystem", _endingParticleSystem);
    fields.Required("_endingFailedText", _endingFailedText);
    fields.Value("_virtualLevelClearEffectDurationSeconds", _virtualLevelClearEffectDurationSeconds);
    fields.Value("_postWindowCloseRewardVisualDelaySeconds", _postWindowCloseRewardVisualDelaySeconds);
    fields.Required("_coreplayNewCatText", _coreplayNewCatText);
    fields.Required("_coreplayIntroCatSkeletonGraphic", _coreplayIntroCatSkeletonGraphic);
}

void PlayArrowCoreWindow::OnInitialize() {
    // These base values must be read before ResetSessionVisuals runs below, because it writes the
    // failed text's position and colour back from them. The other way round, the text would jump
    // to (0, 0) and turn white, and that would then be kept as its base.
    _endingFailedTextBaseAnchoredPosition = _endingFailedText->Rect().AnchoredPosition();
    _endingFailedTextBaseColor = _endingFailedText->Color();
    _coreplayNewCatBaseColor = _coreplayNewCatText->Color();
    _getHintButton->OnClick.Subscribe(this, &PlayArrowCoreWindow::OnGetHintClicked);
    _backButton->OnClick.Subscribe(this, &PlayArrowCoreWindow::OnBackClicked);
    // The flag is read at the moment of the click, so a reset between two clicks is respected.
    _allPathPreviewButton->OnClick.Subscribe(this, [this] { SetAllPathPreviewOn(!_isAllPathPreviewOn); });
    ResetSessionVisuals();
}

void PlayArrowCoreWindow::OnShow() {
    // OnHide cancels this source, so a window shown again needs a fresh token or its effects would
    // be cancelled from the start.
    _effectVisualCts.Restart();
    if (SaveDataNotifier* notifier = SaveDataController::Notifier()) {
        _hintAvailability = notifier->OnChanged.Watch([this] { UpdateHintButtonState(); });
    }
    GameLogic::CatThinkingGuide().TryRecordQualifiedPlay();
    RefreshButtons();
    RefreshArrowProgressSlider();
    RefreshLevelTextBySession();
    SuspendTown();
    // The view stays hidden until BeginPlay, so no board is seen while the scene is still being
    // bound.
    SetGameViewVisible(false);
}

void PlayArrowCoreWindow::OnHide() {
    ResumeTown();
    _effectVisualCts.Cancel();
    _hintAvailability.Run();
    UnsubscribeReviveWindow();
    // Hints and camera effects are stopped while the controllers can still be reached:
    // UnbindGameController drops the game controller, and UnloadArrowScene empties the rest.
    if (_scene.GameController) _scene.GameController->StopHintPresentation();
    if (_scene.CameraController) {
        _scene.CameraController->CancelCameraEffect();
        _scene.CameraController->ClearModeOverrides();
    }
    SetLevelCatPreviewVisible(false);
    DeactivateLevelCatController();
    UnbindGameController();
    // Only the game controller has been dropped by now, so this still reaches the feedback and the
    // input of the scene.
    SetEndingSequenceInProgress(false);
    ResetSessionVisuals();
    ClearCatPlayActionProgressCells();
    SetGameViewVisible(false);
    // Must come before UnloadArrowScene, which clears the cat's id. After it this would return at
    // once and the cat would stay in its play state.
    ReleasePlayPartner();
    UnloadArrowScene();
}

void PlayArrowCoreWindow::ReleasePlayPartner() const {
    // A level has no town cat to let go.
    if (_catInstanceId.empty()) return;
    CatPlayPartner::ExitCatPlayActionStateDelayed(SceneServices::TryGet<ICatLifecycleQuery>(), _catInstanceId);
    // A focus window that exists is bound again to the same cat, whose state has just been told to
    // change.
    if (const auto focus = UIManager::Instance()->GetWindow<CatFocusWindow>())
        focus->TryBindByCatInstanceId(_catInstanceId);
}

// Repeats part of OnHide, so that running effects, the town's canvas, the hint watch and the
// texture are let go here too.
void PlayArrowCoreWindow::OnDestroy() {
    _catOpportunityIntroCts.Cancel();
    _townWorldCanvasOverride.Run();
    _effectVisualCts.Cancel();
    _hintAvailability.Run();
    if (_scene.GameController) _scene.GameController->StopHintPresentation();
    CleanupRenderTexture();
}

void PlayArrowCoreWindow::Update() {
    if (!_scene.Input) return;
    // Comes before the test below, so the picture keeps up with the view's size even while a
    // dialog lies over the window and the board is deaf.
    SetupRenderTexture();
    if (!IsHearingBoard()) return _scene.Input->RefuseRenderTextureInput();
    // The exchange returns the old value and leaves true behind, so the first heard frame logs and
    // later ones do not, until BindArrowScene sets the flag back.
    if (!std::exchange(_hasHeardBoard, true)) LogBoardHearsFinger();
    _scene.Input->ProcessRenderTextureInput();
}

void PlayArrowCoreWindow::LateUpdate() {
    RefreshBoardEdgeCues();
    if (!IsCatPlaySession() || _catInstanceId.empty()) return;
    const auto cats = SceneServices::TryGet<ICatLifecycleQuery>();
    // Follow gets null when the town's cat service is absent, so it is called in either case.
    _catPlayActionTargetView->Follow(cats ? cats->TryGetSpawnedCat(_catInstanceId) : nullptr);
}

void PlayArrowCoreWindow::BindArrowScene(const ArrowScene& scene, const std::string& sessionKey) {
    // These steps still work on the former scene and must precede the assignment below. Once
    // _scene is replaced, its events could no longer be reached to unsubscribe, and the old board
    // would go on calling this window.
    UnbindGameController();
    CleanupRenderTextureInput();
    if (_scene.Feedback) _scene.Feedback->OnFrameBlinkRequested.Unsubscribe(this);
    ResetSessionVisuals();

    _scene = scene;
    _sessionKey = sessionKey;
    // These three flags belong to one scene. Left over from the last one, they would suppress the
    // new scene's zoom intro or its log line, or hold its board in a place meant for the other.
    _didRequestHardModeEntryZoomOutIntro = false;
    _keepsBoardInPlace = false;
    _hasHeardBoard = false;
    BindGameController();
    BindFeedbackController();
    SetTownCameraLocked(true);
    SetupRenderTexture();
    SetupRenderTextureInput();
    // Reads the session through the new controller, so it can only come after _scene is set.
    ConfigureArrowCameraMode();

    RefreshLevelTextBySession();
    SetDifficultyBadgeVisible(IsHardModeSession());
    SetEndingSequenceInProgress(false);
    ResetHintStateRuntime();
    TryPlayCatPlayTutorialText();
    // Follows the tutorial text, whose line takes room from the frame.
    FitBoardFrameToTutorials();
    ConfigureResultAdoptionCandidateBySession();
    // Comes last because it leads on to BeginPlay, which expects the session, the camera and the
    // input to be in place. It is not awaited, so binding returns while the intro may still run.
    TryPlayCatOpportunityIntroAsync().Forget();
}

void PlayArrowCoreWindow::BeginPlay() {
    SetGameViewVisible(true);
    SetCoreplayBoardVisualsVisible(true);
    RefreshLevelCatPreviewBySession();
    TryPlayHardModeEntryZoomOutIntro();
    TryShowCoreplayTutorial();
    TryShowPinchZoomTutorial();
    TryPlayLevelCatMoveTutorialText();
    // Measured once more after the tutorials above, as those may have switched on pictures or the
    // line since the binding.
    FitBoardFrameToTutorials();
}

ArrowSessionRef PlayArrowCoreWindow::Session() const {
    return _scene.GameController ? _scene.GameController->Session() : nullptr;
}

bool PlayArrowCoreWindow::IsLevelSession() const {
    // Asks the controller anew and stores nothing, so this and the two checks below turn false as
    // soon as it is unbound.
    return Session() && Session()->IsLevel();
}

bool PlayArrowCoreWindow::IsCatPlaySession() const {
    return Session() && Session()->EntryType() == ArrowSessionEntryType::CatPlayAction;
}

bool PlayArrowCoreWindow::IsHardModeSession() const {
    return Session() && Session()->DifficultyType() == DifficultyType::Hard;
}

int PlayArrowCoreWindow::ResolvePlayerLevel() {
    return ArrowSessionManager::ResolveCurrentPlayerLevel();
}

void PlayArrowCoreWindow::BindGameController() {
    if (!_scene.GameController) return;
    ArrowGameController& game = *_scene.GameController;
    // Draws the cells for a session that was applied before the window began to listen, since its
    // event would not be heard any more.
    RefreshLifeCellsFromGameController();
    game.OnSessionApplied.Subscribe(this, &PlayArrowCoreWindow::RefreshLifeCellsFromGameController);
    game.OnLifeChanged.Subscribe(this, &PlayArrowCoreWindow::SetFailedLifeCount);
    game.OnArrowEscaped.Subscribe(this, &PlayArrowCoreWindow::OnArrowEscaped);
    game.OnArrowCollisionFailed.Subscribe(this, [this](Handle<ArrowCore> failed, Handle<ArrowCore> hit, int count) {
        // The feedback is looked up when the collision happens, so a scene without one is
        // tolerated.
        if (_scene.Feedback) _scene.Feedback->HandleArrowCollisionFailed(failed, hit, count);
    });
    game.OnLevelClear.Subscribe(this, &PlayArrowCoreWindow::OnLevelClear);
    game.OnGameOver.Subscribe(this, &PlayArrowCoreWindow::OnGameOver);
    game.OnHintStateChanged.Subscribe(this, &PlayArrowCoreWindow::UpdateHintButtonState);
}

void PlayArrowCoreWindow::UnbindGameController() {
    if (ArrowGameController* game = _scene.GameController.Get()) {
        // Unsubscribes this window from however many events it is given. An event added to
        // BindGameController must be added to the list below as well, or it would go on calling
        // the window after the unbinding.
        const auto leave = [this](auto&... events) { (events.Unsubscribe(this), ...); };
        leave(game->OnSessionApplied, game->OnLifeChanged, game->OnArrowEscaped, game->OnArrowCollisionFailed,
              game->OnLevelClear, game->OnGameOver, game->OnHintStateChanged);
    }
    // Drops the window's handle, not the controller itself. A second call finds none and merely
    // clears the cells, so OnHide and a later BindArrowScene can both call this.
    _scene.GameController = nullptr;
    ClearLifeCells();
}

void PlayArrowCoreWindow::BindFeedbackController() {
    if (!_scene.Feedback) return;
    // The feedback works with the controllers of the same scene, so this must follow the
    // assignment in BindArrowScene.
    _scene.Feedback->Initialize(_scene.GameController, _scene.CameraController);
    _scene.Feedback->OnFrameBlinkRequested.Subscribe(this, &PlayArrowCoreWindow::SetFailureOverlayVisible);
}

void PlayArrowCoreWindow::ConfigureArrowCameraMode() {
    if (!_scene.CameraController || !Session()) return;
    ArrowCameraController& camera = *_scene.CameraController;
    // Set before the early return below, so the lock holds for levels and cat plays alike.
    camera.SetInputLocked(!GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::CorePlayCameraControl));
    // Every session but the fishing rod's drops the overrides, so that the rod's offset and zoom
    // do not linger on another board.
    if (!IsCatPlaySession() || Session()->CatPlayActionId() != FishingRodCatPlayActionId) {
        return camera.ClearModeOverrides();
    }
    // A share and not a distance, so it grows with the view: at a width of 20 units, 0.05 makes an
    // offset of 1.
    camera.SetRuntimeCenterOffsetXByViewportWidth(FishingRodCenterOffset);
    camera.SetOrthoSize(FishingRodOrthoSize, true);
    camera.SetEntryOrthoSize(FishingRodOrthoSize);
}

void PlayArrowCoreWindow::SuspendTown() {
    SetPowerProfile(PowerProfile::CorePlay);
    // A guard already held is kept. Hiding the canvas a second time could record the hidden state
    // as the one to restore.
    if (!_townWorldCanvasOverride) _townWorldCanvasOverride = TownWorldUiSystem::HideLoadedWorldCanvas();
    if (const auto town = SceneServices::TryGet<ITownSuspend>()) town->Suspend();
}

void PlayArrowCoreWindow::ResumeTown() {
    SetPowerProfile(PowerProfile::Town);
    if (const auto town = SceneServices::TryGet<ITownSuspend>()) {
        // Both halves of the resume run back to back, as nothing is waited for between them.
        town->BeginResume();
        town->CompleteResume();
    }
    _townWorldCanvasOverride.Run();
    // Released even when no scene was bound and the lock was never taken.
    SetTownCameraLocked(false);
}

void PlayArrowCoreWindow::UnloadArrowScene() {
    // Needs the feedback handle, which is lost when _scene is emptied below.
    if (_scene.Feedback) _scene.Feedback->OnFrameBlinkRequested.Unsubscribe(this);
    CleanupRenderTexture();
    _scene = {};
    _sessionKey.clear();
    _catInstanceId.clear();
    const auto scene = Scenes::Find(SceneName::Arrow);
    if (scene && scene->IsLoaded()) Scenes::UnloadAsync(SceneName::Arrow);
    // Any other board goes with the window too, as one that a second way in once loaded beside this one's.
    for (const auto& other : Scenes::All()) {
        if (other != scene && other->Name() == SceneName::Arrow) Scenes::Unload(other);
    }
}

void PlayArrowCoreWindow::SetEndingSequenceInProgress(bool isInProgress) {
    // Set first, so that the button refresh at the end already sees the new state.
    _isEndingSequenceInProgress = isInProgress;
    if (_scene.Feedback) {
        if (isInProgress) _scene.Feedback->StopAllEffects();
        _scene.Feedback->SetEndingSequenceInProgress(isInProgress);
    }
    if (_scene.Input) _scene.Input->SetInputEnabled(!isInProgress);
    // Applies on entering only: leaving the ending brings back input and buttons, but neither the
    // path preview nor the tutorials.
    if (isInProgress) {
        SetAllPathPreviewOn(false);
        ResetTutorials();
    }
    RefreshButtons();
}

void PlayArrowCoreWindow::SetCoreplayBoardVisualsVisible(bool isVisible) {
    if (_scene.Board) {
        for (const auto& point : _scene.Board->Points()) {
            // Dots are switched by their renderer, while the arrows below stay enabled and merely
            // turn transparent, with alpha 0 or 1.
            if (const auto dot = point->VisualSpriteRenderer()) dot->SetEnabled(isVisible);
        }
    }
    if (!_scene.GameController) return;
    for (const auto& arrow : _scene.GameController->SpawnedArrows()) {
        if (arrow) arrow->SetVisualAlpha(isVisible ? 1 : 0);
    }
}

// Also handles the feedback's blink requests, so a blink is this called with true and then false.
void PlayArrowCoreWindow::SetFailureOverlayVisible(bool isVisible) {
    SetActive(_failedEffectRoot, isVisible);
}

// Runs with no controller bound at initialisation, in BindArrowScene and in OnHide, so each step
// here has to cope with there being no session.
void PlayArrowCoreWindow::ResetSessionVisuals() {
    ResetCatOpportunityIntroVisualState();
    SetHintButtonVisibleImmediate(false);
    SetAllPathPreviewOn(false);
    SetDifficultyBadgeVisible(false);
    RefreshArrowProgressSlider();
    ResetTutorials();
    // Follows ResetTutorials, so the frame takes back the room that the pictures and the line have
    // just left.
    FitBoardFrameToTutorials();
    ResetEndingTextState();
    ResetEndingFailedTextState();
    SetFailureOverlayVisible(false);
    _catPlayActionTargetView->Cleanup();
}

void PlayArrowCoreWindow::ResetEndingTextState() {
    SetActive(_endingParticleSystem, false);
    SetActive(_endingText, false);
    // At scale 0 the text stays unseen when switched on, until something scales it up.
    _endingText->Object().SetLocalScale(0.f);
}

void PlayArrowCoreWindow::ResetEndingFailedTextState() {
    if (!_endingFailedText) return;
    _endingFailedText->Rect().SetAnchoredPosition(_endingFailedTextBaseAnchoredPosition);
    // Undoes the fade whatever the template's own alpha was: a base alpha of 0.5 would come back
    // as 1.
    _endingFailedText->SetColor(_endingFailedTextBaseColor.WithAlpha(1));
    SetActive(_endingFailedText, false);
}

}  // namespace qm
