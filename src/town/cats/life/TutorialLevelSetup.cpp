/*
 * Places a tile object, waits a frame, then spawns a cat and starts it interacting with that
 * object, and later removes both. Start does this only while the first launch tutorial is active.
 * The tangle must come first, because the cat's step needs its controller. The tutorial's
 * completion, a level clear and the component's destruction all end the scene through Cleanup,
 * which may run more than once.
 */
#include "town/cats/life/TutorialLevelSetup.h"

#include <utility>

#include "core/ProcessState.h"
#include "data/savedata/SaveDataController.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "framework/core/SceneServices.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/placement/TownPlacementSystem.h"
#include "town/registry/ITileObjectRegistry.h"

namespace qm {
namespace {

// Lets the static functions reach the component. Start sets it and nothing here empties it, so its
// readers test the handle first.
ProcessState<Handle<TutorialLevelSetup>> LiveSetup;

}  // namespace

QM_COMPONENT(TutorialLevelSetup);

Handle<SceneObject> TutorialLevelSetup::TutorialNatureTransform() {
    const Handle<TutorialLevelSetup>& setup = *LiveSetup;
    return setup && setup->_spawnedTileObject ? &setup->_spawnedTileObject->Object() : nullptr;
}

void TutorialLevelSetup::CleanupOnLevelClear() {
    if (const Handle<TutorialLevelSetup>& setup = *LiveSetup) setup->Cleanup();
}

bool TutorialLevelSetup::IsFirstLaunchTutorialActive() {
    // Without a save controller the answer is false, and the tutorial progress is not asked.
    return SaveDataController::Find() && GameLogic::TutorialProgress().IsFirstLaunchTutorialActive();
}

void TutorialLevelSetup::Bind(Fields& fields) {
    fields.Optional("_placementSystem", _placementSystem);
}

void TutorialLevelSetup::OnEnable() {
    _tutorialCompletions = GameLogic::TutorialProgress().OnTutorialCompleted.Watch([this](int tutorialIndex) {
        if (tutorialIndex == GameConstants::TutorialFirstLaunchIndex) Cleanup();
    });
}

void TutorialLevelSetup::Start() {
    *LiveSetup = this;
    if (IsFirstLaunchTutorialActive()) Stage();
}

Routine TutorialLevelSetup::Stage() {
    SpawnTutorialNatureObject();
    co_await NextFrame();
    SpawnTemporaryCatAndInteract();
}

void TutorialLevelSetup::SpawnTutorialNatureObject() {
    if (!_placementSystem) _placementSystem = Scenes::FindComponent<TownPlacementSystem>();
    if (!_placementSystem || !_placementSystem->TryPlaceByIndex(NatureTileObjectId, NatureCell, false, false)) return;
    if (const auto registry = SceneServices::TryGet<ITileObjectRegistry>()) {
        // Placing tells only whether it worked, so the controller is looked up afterwards by the
        // cell.
        _spawnedTileObject = registry->TryGetTileObjectControllerByOrigin(NatureCell);
    }
}

void TutorialLevelSetup::SpawnTemporaryCatAndInteract() {
    const auto lifecycle = Scenes::FindComponent<CatLifecycleSystem>();
    if (!_spawnedTileObject || !lifecycle) return;
    // This record serves the one spawn and is not added to the save.
    CatSaveRecord stray(TemporaryCatId);
    _spawnedTemporaryCat = lifecycle->TrySpawnOwnedCat(stray);
    if (!_spawnedTemporaryCat) return;
    _spawnedTemporaryCat->TryForceStartNatureInteractionImmediate(
        {_spawnedTileObject->TargetId(), CatTargetType::NatureTileObject});
}

void TutorialLevelSetup::Cleanup() {
    // The member is emptied before anything is undone, so a second Cleanup finds nothing left to
    // do.
    if (const auto cat = std::exchange(_spawnedTemporaryCat, nullptr)) {
        // The interaction ends while both the cat and its target still stand.
        if (cat->IsActiveAndEnabled()) cat->EndInteraction();
        DestroyObject(cat);
    }
    // The whole placement goes, or its cells would stay blocked with nothing to be seen on them.
    const auto tangle = std::exchange(_spawnedTileObject, nullptr);
    // On destruction the placement system may already be gone or switched off, and then the
    // removal is skipped.
    if (tangle && _placementSystem && _placementSystem->IsActiveAndEnabled()) {
        _placementSystem->TryRemoveAtCell(tangle->OriginCell());
    }
}

}  // namespace qm
