/*
 * Runs the title over the spectated town. Showing starts the music, asks for spectate mode and
 * sets the prompt fading, and Update then hides the town's names and looks for a press that may
 * lead on. An accepted press ends spectating, clears the window stack and pushes the tutorial or
 * the main window. _isTransitioningToMain keeps a second press from starting the same walk again.
 */
#include "ui/windows/title/TitleWindow.h"

#include "app/phone/PhoneScreen.h"
#include "app/sound/SoundManager.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/pointer/PointerDispatch.h"
#include "engine/input/Input.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "town/spectate/ISpectateModeControl.h"
#include "town/worldui/TownWorldUiSystem.h"
#include "ui/stack/UIManager.h"

namespace qm {
namespace {

void StopSpectating() {
    if (const auto spectate = SceneServices::TryGet<ISpectateModeControl>()) spectate->StopSpectateForTitleTransition();
}

}  // namespace

QM_COMPONENT(TitleWindow);

void TitleWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_tapToStartText", _tapToStartText);
}

void TitleWindow::OnShow() {
    _isTransitioningToMain = false;
    SoundManager::Instance()->PlayBgm("bgm_main_loop");
    if (const auto spectate = SceneServices::TryGet<ISpectateModeControl>()) spectate->RequestEnterFromTitleWindow();
    _tapToStartText->SetAlpha(1);
    // Loops without end, one second down to clear and one second back, so it runs until OnHide
    // kills it.
    _tapToStartTween = Tween::Fade(_tapToStartText, 0, 1s).SetLoops(-1, LoopType::Yoyo).SetEase(Easing::Linear);
}

void TitleWindow::OnHide() {
    _isTransitioningToMain = false;
    StopSpectating();
    _townNamesHidden.Run();
    _tapToStartTween.Kill();
    // The killed tween may have left the text half faded.
    _tapToStartText->SetAlpha(1);
}

void TitleWindow::Update() {
    // The town may load after the title shows.
    if (IsVisible() && !_townNamesHidden) _townNamesHidden = TownWorldUiSystem::HideLoadedWorldCanvas();
    if (TakesPresses() && PointerDispatch::AnyPressTaken()) HandleTitleClickedAsync().Forget();
}

bool TitleWindow::TakesPresses() const {
    if (!IsVisible() || _isTransitioningToMain || PhoneScreen::IsCardShowing()) return false;
    // Leaving clears the stack, which would sweep away a notice above the title, or the loading screen.
    const auto ui = UIManager::Instance();
    return ui->GetTopWindowId() == WindowId() && !ui->IsWindowInStack(WindowIds::IntroLoading);
}

Task<> TitleWindow::HandleTitleClickedAsync() {
    // Set before the first wait, so that a press in a later Update, while the stack is still
    // clearing, starts nothing.
    _isTransitioningToMain = true;
    StopSpectating();
    const auto ui = UIManager::Instance();
    co_await ui->Clear();
    // The window may be gone when the wait ends, and then nothing is pushed.
    if (!IsAlive()) co_return;
    const bool isLearning = GameLogic::TutorialProgress().IsFirstLaunchTutorialActive();
    co_await ui->Push(isLearning ? WindowIds::CoreTutorial : WindowIds::Main);
}

}  // namespace qm
