#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Event.h"
#include "core/async/Cancellation.h"
#include "engine/tween/Tween.h"
#include "puzzle/core/play/ArrowScene.h"
#include "puzzle/core/sessions/ArrowGameSession.h"
#include "ui/stack/UIWindow.h"
#include "ui/windows/result/ResultAdoption.h"

namespace qm {

class BoardCatView;
class Button;
class CatPlayTargetPreview;
class Label;
class UIRect;
class ParticleSystem;
class PlayArrowLifeCell;
class RawImage;
class ReviveWindow;
class Slider;
class UICatSpine;

/// The puzzle screen. It shows the scene "Arrow" through a texture while the town rests, and sees one level or one game
/// with a cat through to its end. Hiding it unloads the scene, so whatever opens over it must leave it showing.
class PlayArrowCoreWindow final : public UIWindow, public IArrowSceneHost {
public:
    static constexpr int YarnBallCatPlayActionId = 1000;
    static constexpr int FishingRodCatPlayActionId = 1001;
    static constexpr int MouseToyCatPlayActionId = 1002;

    /// A tap on the hint button has been accepted; nothing is paid yet.
    Event<> OnHintClicked;

    /// Takes over a loaded scene, in place of any other.
    void BindArrowScene(const ArrowScene& scene, const std::string& sessionKey) override;
    bool IsEndingSequenceInProgress() const { return _isEndingSequenceInProgress; }
    /// Whether a finger on the board is heard: not while the cat that the level offers shows on it before play
    /// begins, nor while a dialog lies over the window, which the board would otherwise hear through it.
    bool IsHearingBoard() const { return !_isCatOpportunityIntroPlaying && IsInteractable(); }

    /// Names the town cat that is about to be played with. Comes before the binding.
    void SetCatPlayActionContext(std::string catInstanceId) { _catInstanceId = std::move(catInstanceId); }
    /// A row of marks, none of them earned yet.
    void SetupCatPlayActionProgress(int totalCount);
    void UpdateCatPlayActionProgress(int currentCount);
    int GetCatPlayActionProgressCellCount() const { return static_cast<int>(_catPlayActionProgressCells.size()); }

private:
    using Cells = std::vector<Handle<PlayArrowLifeCell>>;

    static constexpr const char* LogTag = "PlayArrowCoreWindow";
    static constexpr int LevelCatMoveTutorialTargetLevel = 2;

    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // PlayArrowCoreWindow.cpp

    /// None while no game controller is bound.
    ArrowSessionRef Session() const;
    bool IsLevelSession() const;
    bool IsCatPlaySession() const;
    bool IsHardModeSession() const;
    static int ResolvePlayerLevel();

    void BindGameController();
    /// The window hears no more of the board, and has no session from here on.
    void UnbindGameController();
    void BindFeedbackController();
    void ConfigureArrowCameraMode();
    /// What greets the player once the board shows: its cat, a hard level's zoom and the tutorials.
    void BeginPlay();
    void SuspendTown();
    void ResumeTown();
    void UnloadArrowScene();
    /// Lets the town cat of a game with a toy go back to its life.
    void ReleasePlayPartner() const;

    /// While it is on, the board is deaf and the buttons are gone.
    void SetEndingSequenceInProgress(bool isInProgress);
    /// Cancelled when the window hides.
    CancellationToken GetEffectVisualCancellationToken() const { return _effectVisualCts.Token(); }
    void SetCoreplayBoardVisualsVisible(bool isVisible);
    void SetFailureOverlayVisible(bool isVisible);
    /// Clears away all that a session may have left on the screen.
    void ResetSessionVisuals();
    void ResetEndingTextState();
    void ResetEndingFailedTextState();

    // PlayArrowCoreWindow.Hud.cpp

    void RefreshLifeCellsFromGameController();
    void SetFailedLifeCount(int failedCount);
    void ClearLifeCells();
    void ClearCatPlayActionProgressCells();
    float ResolveArrowProgressNormalized() const;
    void RefreshArrowProgressSlider();
    void OnArrowEscaped();
    void RefreshLevelTextBySession();
    void SetDifficultyBadgeVisible(bool isVisible);
    void RefreshButtons();
    bool ShouldShowAllPathPreviewButton() const;
    void RefreshAllPathPreviewButtonState();
    void SetAllPathPreviewOn(bool isOn);
    bool CanUseBackButton() const;
    void OnBackClicked();

    // PlayArrowCoreWindow.Hints.cpp

    bool ShouldShowHintButton() const;
    void UpdateHintButtonState();
    void RefreshHintVisualState();
    void SetHintButtonVisibleImmediate(bool isVisible);
    void SetHintButtonVisibleAnimated(bool isVisible);
    void ResetHintStateRuntime();
    void OnGetHintClicked();
    Task<> ShowHintPaymentConfirmAsync(int hintCoinCost);
    void EndHintPayment();
    void SpendCoinAndStartHint(int hintCoinCost);
    Task<> ReEnableArrowInputWhenIdleAsync();
    Task<> StartHintPresentation();

    // PlayArrowCoreWindow.Tutorials.cpp

    void ShowTutorialText(const char* term);
    void TryShowCoreplayTutorial();
    void TryShowPinchZoomTutorial();
    void ResetPinchZoomTutorialState();
    void TryPlayCatPlayTutorialText();
    void TryPlayLevelCatMoveTutorialText();
    void TryPlayHardModeEntryZoomOutIntro();
    /// The pictures and the line of text.
    void ResetTutorials();
    /// The board's frame gives way to the tutorial's pictures and line, so that none lies over the board, and takes
    /// back their room when they go.
    void FitBoardFrameToTutorials();
    /// For a piece that goes while the board is played: the board stays where it is on the screen, and the frame
    /// only shows more round it.
    void GiveBackTutorialRoom();

    // PlayArrowCoreWindow.BoardCat.cpp

    /// Whether this level has a cat in its middle, in place of one of the player's walking about.
    bool ShouldAllowLevelCatPreviewForCurrentSession() const;
    /// Shows whichever of the two the session has.
    void RefreshLevelCatPreviewBySession();
    /// Also puts it in the middle of the board.
    void SetLevelCatPreviewVisible(bool isVisible);
    /// Dresses it as the cat on offer; false when there is no cat to show.
    bool TryApplyLevelCatPreviewSkin();
    std::vector<int> ResolveAdoptionCandidateSkinIds() const;
    /// Puts a cat on the board, or wakes the one that was paused.
    void TryActivateLevelCatController();
    void DeactivateLevelCatController();

    // PlayArrowCoreWindow.GameView.cpp

    void SetGameViewVisible(bool isVisible);
    /// Also keeps the texture as large as the view, and the board framed in it.
    void SetupRenderTexture();
    void CleanupRenderTexture();
    void SetupRenderTextureInput();
    /// For the debug log, once a scene: the board starts to hear fingers, and where an order that clears it lies.
    void LogBoardHearsFinger() const;
    void CleanupRenderTextureInput();
    /// A tab at each edge of the frame past which the view crops the board.
    void RefreshBoardEdgeCues();
    void RefreshEdgeRowMarks(const bool (&isCropped)[4], const Rect& view);
    void HandleInputTapDetected(Vec2 screenPosition);
    void HandleInputArrowInteractionDetected();
    void PlayTapParticleAtScreenPosition(Vec2 screenPosition);

    // PlayArrowCoreWindow.GameOver.cpp

    Task<> OnGameOver();
    Task<> PlayFailurePresentationAsync(CancellationToken token);
    Task<> WaitForGameOverRewindAsync(CancellationToken token);
    Task<> ShowReviveWindowAsync();
    void HandleReviveAddChance();
    void HandleReviveRewardedAddChance();
    void HandleReviveRewardedAdFailed(bool hadNoAd);
    void HandleReviveDoLater();
    void PerformRevive();
    void UnsubscribeReviveWindow();
    /// Makes the dots and the remaining arrows anew.
    void RebuildBoard();
    /// The level will start afresh.
    static void ForgetSession(const std::string& sessionKey);
    void ExitGameOver();
    /// Closes this window, and no other, and lets the town's camera go.
    void ExitGameOverKeepSession();

    // PlayArrowCoreWindow.LevelClear.cpp

    Task<> OnLevelClear();
    /// From the cheer, through the result window and the rewards, back to the main screen.
    Task<> FinishLevelAsync(int level, int coins);
    /// The player's cat that is credited with the coins; none while a cat is on offer.
    std::string ResolveRewardCatInstanceId() const;
    Task<> OnCatPlayActionLevelClearAsync(int catPlayActionId);

    // PlayArrowCoreWindow.Endings.cpp

    Task<> PlayLevelClearEffectAsync();
    /// A won toy game cheers during its plain wait: a word of praise at once, confetti and the dots' pulse.
    void PlayToyWonLook();
    /// For a lost game with a cat.
    Task<> PlayLevelFailureEffectAsync();
    Task<> PlayEndingTextAsync(std::string text, bool isCheering);
    Task<> PlayLevelFinalFailureTextAnimationAsync(CancellationToken token);
    /// One of the things that a tangled cat says rises and fades.
    Task<> PlayFloatingReactionTextAsync(Seconds moveDuration, CancellationToken token);

    // PlayArrowCoreWindow.CatIntro.cpp

    void ConfigureResultAdoptionCandidateBySession();
    /// The starter cat does not count.
    bool IsCatOpportunitySession() const;
    /// Shows the cat on offer by itself, once for each session, and then begins play.
    Task<> TryPlayCatOpportunityIntroAsync();
    void ShowCatOpportunityNewText();
    Task<> AnnounceCatAsync(CancellationToken token);
    bool TryShowCatOpportunityPreview();
    bool TryShowCatOpportunityFigure();
    /// Also cuts an intro short.
    void ResetCatOpportunityIntroVisualState();

    // The bound scene.
    ArrowScene _scene;
    std::string _sessionKey;
    /// The town cat of a cat play; empty for a level.
    std::string _catInstanceId;
    CancellationSource _effectVisualCts;
    /// Gives the town's bubbles and names back the visibility that they had.
    ScopeGuard _townWorldCanvasOverride;
    bool _isEndingSequenceInProgress = false;

    // The game view.
    Handle<RawImage> _gameView;
    Handle<BoardCatView> _levelCatView;
    Handle<ParticleSystem> _tapParticleSystem;
    Handle<CatPlayTargetPreview> _catPlayActionTargetView;
    /// Left, right, bottom and top.
    std::array<Handle<SceneObject>, 4> _boardEdgeCues;
    /// Copied for each row and column that an arrow goes on along past a cut edge; those not needed are hidden.
    Handle<SceneObject> _edgeRowMark;
    std::vector<Handle<SceneObject>> _edgeRowMarks;
    /// Where the camera's picture was shown, and on how large a screen.
    Rect _shownGameViewRect{{0, 0}, {0, 0}};
    Vec2 _shownScreenSize{0, 0};
    /// In screen pixels.
    float _dragThreshold = 8;
    float _mouseZoomSpeed = 1;

    // The heads-up display.
    Handle<Label> _levelText;
    Handle<SceneObject> _difficultTextObject;
    Handle<Slider> _arrowProgressSlider;
    Handle<PlayArrowLifeCell> _lifeCellPrefab;
    Handle<SceneObject> _lifeCellRoot;
    Handle<PlayArrowLifeCell> _catPlayActionProgressCellPrefab;
    Handle<SceneObject> _catPlayActionProgressCellRoot;
    Handle<Button> _backButton;
    Handle<Button> _allPathPreviewButton;
    Handle<SceneObject> _allPathPreviewOnObject;
    Handle<SceneObject> _allPathPreviewOffObject;
    Cells _playArrowLifeCells;
    Cells _catPlayActionProgressCells;
    bool _isAllPathPreviewOn = false;

    // Hints.
    Handle<Button> _getHintButton;
    Handle<SceneObject> _hintFreeBadgeObject;
    Handle<SceneObject> _hintCostBadgeObject;
    Handle<Label> _hintCostText;
    Tween _hintButtonScaling;
    Subscription _hintAvailability;
    /// What the button shows or is on its way to.
    bool _isHintButtonVisible = false;
    /// A payment is under way.
    bool _isHintAdProcessing = false;

    // Tutorials. The two pictures move by themselves while they are switched on.
    Handle<SceneObject> _tutorialLine;
    Handle<Label> _tutorialText;
    Handle<SceneObject> _coreplayTutorialImage;
    Handle<SceneObject> _pinchZoomTutorialRoot;
    Handle<UIRect> _boardFrame;
    /// The frame's offsets as the template has them: (left, bottom) and (-right, -top).
    std::optional<std::pair<Vec2, Vec2>> _boardFrameOffsets;
    /// The next new place of the board's picture on the same screen keeps the board where it is.
    bool _keepsBoardInPlace = false;
    bool _didRequestHardModeEntryZoomOutIntro = false;

    // Endings.
    Handle<SceneObject> _failedEffectRoot;
    Handle<Label> _endingText;
    Handle<SceneObject> _endingParticleSystem;
    Handle<Label> _endingFailedText;
    Vec2 _endingFailedTextBaseAnchoredPosition{0};
    Color _endingFailedTextBaseColor = Colors::White;
    Handle<ReviveWindow> _reviveWindow;
    float _virtualLevelClearEffectDurationSeconds = 1.2f;
    float _postWindowCloseRewardVisualDelaySeconds = 0.35f;

    // The cat on offer.
    Handle<Label> _coreplayNewCatText;
    Handle<UICatSpine> _coreplayIntroCatSkeletonGraphic;
    Color _coreplayNewCatBaseColor = Colors::White;
    ResultAdoption::Candidate _resultAdoption;
    CancellationSource _catOpportunityIntroCts;
    /// The board takes no touches meanwhile.
    bool _isCatOpportunityIntroPlaying = false;
    bool _hasHeardBoard = false;
};

}  // namespace qm
