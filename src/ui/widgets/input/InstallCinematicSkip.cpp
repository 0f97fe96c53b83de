#include "ui/widgets/input/InstallCinematicSkip.h"

#include "engine/input/Input.h"
#include "engine/tasks/Waits.h"

namespace qm {

Task<> InstallCinematicSkip::WatchTapAsync(CancellationSource skipTokenSource) {
    while (!skipTokenSource.IsCancelled()) {
        if (IsAnyPointerPressedThisFrame()) co_return skipTokenSource.Cancel();
        co_await NextFrame();
    }
}

bool InstallCinematicSkip::IsAnyPointerPressedThisFrame() {
    return Input::AnyTouchBegan();
}

}  // namespace qm
