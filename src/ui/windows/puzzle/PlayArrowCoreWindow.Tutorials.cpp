#include <utility>

#include "core/Log.h"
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
    if (!_pinchZoomTutorialRoot->IsActiveSelf()) return;
    SetActive(_pinchZoomTutorialRoot, false);
    SetActive(_tutorialLine, false);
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
    if (_coreplayTutorialImage->IsActiveSelf() || _pinchZoomTutorialRoot->IsActiveSelf()) return;
    ShowTutorialText("UI/Coreplay/Tutorial/MoveCatByHand");
}

void PlayArrowCoreWindow::TryPlayHardModeEntryZoomOutIntro() {
    if (!_scene.CameraController || !IsHardModeSession()) return;
    if (std::exchange(_didRequestHardModeEntryZoomOutIntro, true)) return;
    _scene.CameraController->PlayEntryZoomOutIntro(HardModeEntryZoomOutIntroPullBackSeconds,
                                                   HardModeEntryZoomOutIntroHoldSeconds,
                                                   HardModeEntryZoomOutIntroDurationSeconds);
}

void PlayArrowCoreWindow::ResetTutorials() {
    SetActive(_coreplayTutorialImage, false);
    SetActive(_pinchZoomTutorialRoot, false);
    SetActive(_tutorialLine, false);
}

}  // namespace qm
