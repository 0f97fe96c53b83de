/*
 * Collects the modes beneath its object by ActionId when it awakes, and then runs at most one of
 * them at a time. Switching always ends the old play before the new one is looked up.
 */
#include "puzzle/catplay/CatPlayActionSceneCoordinator.h"

#include <utility>

#include "core/Log.h"
#include "puzzle/catplay/CatPlayActionMode.h"

namespace qm {

QM_COMPONENT(CatPlayActionSceneCoordinator);

void CatPlayActionSceneCoordinator::Awake() {
    // Inactive modes are included, so one saved switched off in the scene can still be chosen.
    for (const auto& mode : Object().GetComponentsInChildren<CatPlayActionMode>(Inactive::Include)) {
        // The first mode with an id keeps it; emplace does not overwrite.
        if (_modeDict.emplace(mode->ActionId(), mode).second) {
            SetActive(mode, false);
        } else {
            Log::Warning("[CatPlayActionSceneCoordinator] Duplicate ActionId {} detected. Skipping.", mode->ActionId());
        }
    }
}

void CatPlayActionSceneCoordinator::OnDestroy() {
    if (_activeMode) _activeMode->Cleanup();
}

void CatPlayActionSceneCoordinator::ActivateMode(int catPlayActionId, const CatPlayActionData* data,
                                                 Handle<ArrowGameController> gameController) {
    // Emptied at once, so that an unknown id leaves no active mode rather than one already cleaned
    // up.
    if (const auto previous = std::exchange(_activeMode, nullptr)) {
        previous->Cleanup();
        SetActive(previous, false);
    }
    const auto found = _modeDict.find(catPlayActionId);
    if (found == _modeDict.end() || !found->second)
        return Log::Warning("[CatPlayActionSceneCoordinator] No mode found for ActionId={}", catPlayActionId);

    _activeMode = found->second;
    SetActive(_activeMode, true);
    _activeMode->Initialize(data, std::move(gameController));
    Log::Info("[CatPlayActionSceneCoordinator] Activated mode ActionId={}", catPlayActionId);
}

}  // namespace qm
