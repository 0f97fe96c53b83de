#pragma once

#include "core/Event.h"
#include "engine/canvas/controls/Selectable.h"

namespace qm {

/// A tick box: a tap flips it. It shows its descendant "OnMark" while on and "OffMark" while off.
class Toggle final : public Selectable, public IClickHandler {
public:
    Event<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool isOn);
    void SetIsOnWithoutNotify(bool isOn);

    void OnPointerClick(PointerEvent& event) override;

private:
    void Bind(Fields& fields) override;
    void OnEnable() override { SetIsOnWithoutNotify(_isOn); }

    bool _isOn = false;
    Handle<SceneObject> _onMark;
    Handle<SceneObject> _offMark;
};

}  // namespace qm
