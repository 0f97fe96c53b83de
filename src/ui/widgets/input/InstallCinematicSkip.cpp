#include "ui/widgets/input/InstallCinematicSkip.h"

#include <algorithm>

#include "engine/canvas/pointer/PressRule.h"
#include "engine/canvas/pointer/UIRaycast.h"
#include "engine/input/Input.h"
#include "engine/tasks/Waits.h"
#include "ui/stack/UIWindow.h"

namespace qm {
namespace {

bool IsSkipPressedThisFrame(const Handle<UIWindow>& standingAside) {
    return std::ranges::any_of(Input::Touches(), [&](const Touch& touch) {
        if (touch.Phase != TouchPhase::Began) return false;
        const PressVerdict verdict = PressRule::Judge(touch);
        if (verdict == PressVerdict::Taken) return true;
        // Off every canvas a press lands on nothing while the screen stands aside for the camera: here it is judged as
        // on the screen that the show stood aside, as it was before the show began.
        return standingAside && verdict == PressVerdict::Refused && !UIRaycast::IsOverUI(touch.Position) &&
               PressRule::TakesOn(touch, standingAside->Object());
    });
}

}  // namespace

Task<> InstallCinematicSkip::WatchTapAsync(CancellationSource skipTokenSource, Handle<UIWindow> standingAside) {
    while (!skipTokenSource.IsCancelled()) {
        if (IsSkipPressedThisFrame(standingAside)) co_return skipTokenSource.Cancel();
        co_await NextFrame();
    }
}

}  // namespace qm
