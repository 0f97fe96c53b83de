/*
 * Shows the tutorial lines and pictures of the puzzle window, starts the hard mode camera intro
 * and shrinks the board frame to make room for what is shown. Each tutorial checks its own
 * condition, but they share a single text line, so a later text replaces an earlier one. The frame
 * is fitted to whichever pieces are active at that moment, so fitting has to follow showing or
 * hiding them.
 */
#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "engine/canvas/UIRect.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "puzzle/presentation/ArrowCameraController.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/puzzle/PlayArrowCoreWindow.h"

namespace qm {
namespace {

constexpr float HardModeEntryZoomOutIntroPullBackSeconds = 1;
constexpr float HardModeEntryZoomOutIntroHoldSeconds = 1;
constexpr float HardModeEntryZoomOutIntroDurationSeconds = 1.5f;
/// Between the frame and a tutorial's picture or line.
constexpr float TutorialFrameGap = 24;

/// Its rectangle in its parent's space.
Rect InParent(const UIRect& rect) {
    const Rect screen = rect.ScreenBounds();
    const UIRect& parent = *rect.ParentRect();
    const Vec2 a = parent.ScreenToLocal(screen.Min), b = parent.ScreenToLocal(screen.Max);
    // The corners are sorted per axis, so the result stays a valid rectangle even if an axis runs
    // the other way in the parent's space.
    return {glm::min(a, b), glm::max(a, b)};
}

}  // namespace

void PlayArrowCoreWindow::ShowTutorialText(const char* term) {
    _tutorialText->SetText(LocalizeRequired(LogTag, term));
    SetActive(_tutorialLine, !_tutorialText->Text().empty());
}

void PlayArrowCoreWindow::TryShowCoreplayTutorial() {
    if (!IsLevelSession() || !GameLogic::TutorialProgress().IsFirstLaunchTutorialActive()) return;
    ShowTutorialText("UI/Coreplay/Tutorial/ArrowCore");
    SetActive(_coreplayTutorialImage, true);
}

void PlayArrowCoreWindow::TryShowPinchZoomTutorial() {
    if (!GameLogic::TutorialProgress().ShouldShowPinchZoomTutorial(Session().get())) return;
    ShowTutorialText("UI/Coreplay/Tutorial/Zoom");
    SetActive(_pinchZoomTutorialRoot, true);
}

void PlayArrowCoreWindow::ResetPinchZoomTutorialState() {
    // The text line is shared, so without this return the call would also hide a line that another
    // tutorial had put up.
    if (!_pinchZoomTutorialRoot->IsActiveSelf()) return;
    SetActive(_pinchZoomTutorialRoot, false);
    SetActive(_tutorialLine, false);
    GiveBackTutorialRoom();
}

void PlayArrowCoreWindow::TryPlayCatPlayTutorialText() {
    if (!IsCatPlaySession()) return;
    switch (const int actionId = Session()->CatPlayActionId()) {
        case YarnBallCatPlayActionId: return ShowTutorialText("UI/CatPlayAction/TutorialYarnBall");
        case FishingRodCatPlayActionId: return ShowTutorialText("UI/CatPlayAction/TutorialFishingRod");
        case MouseToyCatPlayActionId: return ShowTutorialText("UI/CatPlayAction/TutorialMouseToy");
        default: Log::Error("[PlayArrowCoreWindow] CatPlayAction tutorial localization missing. actionId={}", actionId);
    }
}

void PlayArrowCoreWindow::TryPlayLevelCatMoveTutorialText() {
    if (!IsLevelSession() || ResolvePlayerLevel() != LevelCatMoveTutorialTargetLevel) return;
    // The tutorials with pictures keep the shared line for themselves, so this one must be tried
    // after them.
    if (_coreplayTutorialImage->IsActiveSelf() || _pinchZoomTutorialRoot->IsActiveSelf()) return;
    ShowTutorialText("UI/Coreplay/Tutorial/MoveCatByHand");
}

void PlayArrowCoreWindow::TryPlayHardModeEntryZoomOutIntro() {
    if (!_scene.CameraController || !IsHardModeSession()) return;
    // The request is used up only after the checks above, so a call made before the camera exists
    // does not cost the session its intro.
    if (std::exchange(_didRequestHardModeEntryZoomOutIntro, true)) return;
    _scene.CameraController->PlayEntryZoomOutIntro(HardModeEntryZoomOutIntroPullBackSeconds,
                                                   HardModeEntryZoomOutIntroHoldSeconds,
                                                   HardModeEntryZoomOutIntroDurationSeconds);
}

// Hides the pieces but leaves the frame as it was fitted; the room returns with the next
// FitBoardFrameToTutorials.
void PlayArrowCoreWindow::ResetTutorials() {
    SetActive(_coreplayTutorialImage, false);
    SetActive(_pinchZoomTutorialRoot, false);
    SetActive(_tutorialLine, false);
}

void PlayArrowCoreWindow::FitBoardFrameToTutorials() {
    // The untouched offsets are remembered once and each fit starts from them, so repeated fits do
    // not add up and hidden pieces give their room back.
    if (!_boardFrameOffsets) _boardFrameOffsets = {_boardFrame->OffsetMin(), _boardFrame->OffsetMax()};
    auto [least, most] = *_boardFrameOffsets;
    const Rect content = _boardFrame->ParentRect()->LocalRect();
    for (const Handle<SceneObject>& piece : {_coreplayTutorialImage, _tutorialLine, _pinchZoomTutorialRoot}) {
        if (!piece->IsActiveSelf()) continue;
        UIRect& rect = *UIRect::Of(*piece);
        // A line that was just given its text has not been laid out yet.
        rect.RebuildLayout();
        const Rect place = InParent(rect);
        if (place.Center().y > content.Center().y) {
            // With the parent's top at 500 and a piece reaching down to 400, the offset becomes
            // 400 - 24 - 500 = -124. The minimum keeps the deepest cut when several pieces sit in
            // the upper half.
            most.y = std::min(most.y, place.Min.y - TutorialFrameGap - content.Max.y);
        } else {
            // The mirror case: with the parent's bottom at -500 and a piece reaching up to -420,
            // the offset becomes -420 + 24 + 500 = 104, and the largest one wins.
            least.y = std::max(least.y, place.Max.y + TutorialFrameGap - content.Min.y);
        }
    }
    _boardFrame->SetOffsets(least, most);
}

void PlayArrowCoreWindow::GiveBackTutorialRoom() {
    const std::pair before{_boardFrame->OffsetMin(), _boardFrame->OffsetMax()};
    FitBoardFrameToTutorials();
    // The flag is raised only if the fit really moved the frame; an unchanged frame leaves it as
    // it was.
    if (before != std::pair{_boardFrame->OffsetMin(), _boardFrame->OffsetMax()}) _keepsBoardInPlace = true;
}

}  // namespace qm
