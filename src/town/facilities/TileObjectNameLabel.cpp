/*
 * Puts the tile object's name on the world canvas and holds the handle by which it is later shown,
 * hidden or removed. The name needs the controller's id, so Start either shows it at once or waits
 * for the controller to be initialised.
 */
#include "town/facilities/TileObjectNameLabel.h"

#include "engine/scene/Fields.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/worldui/TownWorldUiSystem.h"

namespace qm {

QM_COMPONENT(TileObjectNameLabel);

void TileObjectNameLabel::Bind(Fields& fields) {
    fields.Value("_isNameVisible", _isNameVisible);
    fields.Value("_labelOffset", _labelOffset);
}

void TileObjectNameLabel::Start() {
    _tileObjectController = Object().GetComponentInParent<TileObjectBehaviorController>();
    if (!_tileObjectController) return;
    if (_tileObjectController->IsInitialized()) return ShowName();
    _initialized = _tileObjectController->OnInitialized.Watch([this] { ShowName(); });
}

void TileObjectNameLabel::ShowName() {
    // The wait is over, so the watch is dropped; the handle check below then keeps a second call
    // from making a second name.
    _initialized.Run();
    if (!_tileObjectController || _nameHandle != TownWorldUiSystem::NoHandle) return;
    _worldUiSystem = TownWorldUiSystem::FindOrCreateInstance();
    if (!_worldUiSystem) return;
    const Vec3 position = Object().Position() + _labelOffset;
    _nameHandle = _worldUiSystem->ShowTileObjectName(Vec2(position), _tileObjectController->TileObjectId());
    // Visibility may have been set before the name existed, when it could only be stored; it takes
    // effect here.
    ApplyVisibility();
}

void TileObjectNameLabel::SetNameVisible(bool isVisible) {
    if (std::exchange(_isNameVisible, isVisible) != isVisible) ApplyVisibility();
}

void TileObjectNameLabel::ApplyVisibility() {
    if (_worldUiSystem && _nameHandle != TownWorldUiSystem::NoHandle)
        _worldUiSystem->SetTileObjectNameVisible(_nameHandle, _isNameVisible);
}

void TileObjectNameLabel::OnDestroy() {
    _initialized.Run();
    // The name belongs to the canvas system and not to this object, so it has to be despawned by
    // its handle.
    if (_worldUiSystem && _nameHandle != TownWorldUiSystem::NoHandle) _worldUiSystem->Despawn(_nameHandle);
    _nameHandle = TownWorldUiSystem::NoHandle;
}

}  // namespace qm
