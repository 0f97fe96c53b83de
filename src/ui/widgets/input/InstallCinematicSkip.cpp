#include "ui/widgets/input/InstallCinematicSkip.h"

#include <algorithm>

#include "engine/canvas/pointer/PointerDispatch.h"
#include "engine/input/Input.h"
#include "engine/tasks/Waits.h"
#include "ui/stack/UIWindow.h"

namespace qm {
namespace {

bool IsSkipPressedThisFrame(const Handle<UIWindow>& standingAside) {
    return std::ranges::any_of(Input::Touches(), [&](const Touch& touch) {
        if (touch.Phase != TouchPhase::Began) return false;
        // As a press on the window itself, which the stack leaves to the window's own holds: standing aside, which
        // the cinematic itself brings about, holds only what lies off every canvas.
        return standingAside ? PointerDispatch::TakesPressOn(touch, standingAside->Object())
                             : PointerDispatch::TakesPress(touch);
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
