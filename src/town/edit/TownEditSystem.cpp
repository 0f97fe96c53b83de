/*
 * Stands between the rest of the scene and the input handler: while enabled it is registered as
 * the service for edit mode and for package placement, and it passes each request on unchanged. It
 * keeps no edit state of its own, so answers and events come straight from the handler. That
 * handler has to be bound before any of these calls is made.
 */
#include "town/edit/TownEditSystem.h"

#include "engine/scene/Fields.h"
#include "framework/core/SceneServices.h"
#include "town/edit/TownEditInputHandler.h"

namespace qm {

QM_COMPONENT(TownEditSystem);

void TownEditSystem::Bind(Fields& fields) {
    fields.Required("_editInputHandler", _editInputHandler);
}

void TownEditSystem::OnEnable() {
    SceneServices::Register<ITownEditMode>(this);
    SceneServices::Register<ITownPackagePlacement>(this);
}

void TownEditSystem::OnDisable() {
    SceneServices::Unregister<ITownEditMode>(this);
    SceneServices::Unregister<ITownPackagePlacement>(this);
}

bool TownEditSystem::IsEditMode() const {
    return _editInputHandler->IsEditMode();
}

void TownEditSystem::EnterEditMode() {
    _editInputHandler->EnterEditMode();
}

void TownEditSystem::ExitEditMode() {
    _editInputHandler->ExitEditMode();
}

bool TownEditSystem::TryAutoPlaceAndSelectFromPending(int tileObjectId) {
    return _editInputHandler->TryAutoPlaceAndSelectFromPending(tileObjectId);
}

TileObjectLayer TownEditSystem::ActiveEditLayer() const {
    return _editInputHandler->ActiveEditLayer();
}

bool TownEditSystem::TrySetActiveEditLayer(TileObjectLayer layer) {
    return _editInputHandler->TrySetActiveEditLayer(layer);
}

// The handler's own event goes out by reference, so a subscription made here is held there.
Event<int>& TownEditSystem::OnSelectedTileObjectChanged() {
    return _editInputHandler->OnSelectedTileObjectChanged;
}

// 0 means no selection, but it is also given during a conflict, although an object is still
// selected then.
int TownEditSystem::SelectedTileObjectId() const {
    return _editInputHandler->SelectedTileObjectId();
}

// False while a theme is being placed or a first-install id is held.
bool TownEditSystem::IsMultiSelectAvailable() const {
    return _editInputHandler->IsMultiSelectAvailable();
}

Event<bool>& TownEditSystem::OnMultiSelectAvailabilityChanged() {
    return _editInputHandler->OnMultiSelectAvailabilityChanged;
}

bool TownEditSystem::TryBeginPackagePlacement(int themeIndex, bool isEditModeOpenedForPackage) {
    return _editInputHandler->TryBeginPackagePlacement(themeIndex, isEditModeOpenedForPackage);
}

}  // namespace qm
