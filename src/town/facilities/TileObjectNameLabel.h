#pragma once

#include "core/Event.h"
#include "engine/scene/Component.h"

namespace qm {

class TileObjectBehaviorController;
class TownWorldUiSystem;

/// The tile object's name, floating over it on the town's world canvas once its controller is initialised. It stays
/// where it was put.
class TileObjectNameLabel final : public Component {
public:
    void SetNameVisible(bool isVisible);
    bool IsNameVisible() const { return _isNameVisible; }
    /// `TownWorldUiSystem::NoHandle` while none is shown.
    int NameHandle() const { return _nameHandle; }

private:
    void Bind(Fields& fields) override;
    void Start() override;
    void OnDestroy() override;

    void ShowName();
    void ApplyVisibility();

    bool _isNameVisible = true;
    Vec3 _labelOffset{0, 0.7f, 0};
    Handle<TileObjectBehaviorController> _tileObjectController;
    Handle<TownWorldUiSystem> _worldUiSystem;
    int _nameHandle = -1;  // TownWorldUiSystem::NoHandle
    Subscription _initialized;
};

}  // namespace qm
