/*
 * Holds the town's current interaction mode, offers itself as `IInteractionMode` while enabled,
 * and lets a non-interactive town go back to `Normal` only.
 */
#include "town/input/TownInteractionModeController.h"

#include <utility>

#include "framework/core/SceneServices.h"
#include "town/scene/TownRenderContext.h"

namespace qm {

QM_COMPONENT(TownInteractionModeController);

void TownInteractionModeController::OnEnable() {
    SceneServices::Register<IInteractionMode>(this);
}

void TownInteractionModeController::OnDisable() {
    SceneServices::Unregister<IInteractionMode>(this);
}

void TownInteractionModeController::SetMode(TownInteractionMode mode) {
    if (mode != TownInteractionMode::Normal && !TownRenderContext::IsInteractiveContext()) return;
    // The new mode is stored before the event goes out, so a listener that reads `CurrentMode`
    // sees it.
    if (const auto previous = std::exchange(_currentMode, mode); previous != mode) OnModeChanged.Raise(previous, mode);
}

}  // namespace qm
