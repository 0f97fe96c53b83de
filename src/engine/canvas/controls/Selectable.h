#pragma once

#include <optional>

#include "engine/canvas/UIComponent.h"
#include "engine/canvas/pointer/PointerHandlers.h"

namespace qm {

enum class ControlLook { Normal, Held, Disabled };

/// Base of the controls. While held, a control darkens a little and its descendant "Face" sinks onto the lip drawn
/// beneath it; switched off, it turns grey. A `plain` one keeps its colours.
class Selectable : public UIComponent, public IPressHandler {
public:
    /// Its own switch.
    bool IsInteractable() const { return _isInteractable; }
    void SetInteractable(bool interactable);
    /// Its own switch and those of all the groups above it.
    bool CanInteract() const;
    /// Whether a finger that pressed it is on it.
    bool IsHeld() const { return _isHeld; }
    ControlLook Look() const;

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerExit(PointerEvent& event) override;
    void OnPointerEnter(PointerEvent& event) override;

protected:
    void Bind(Fields& fields) override;
    void Awake() override { EnsureHitArea(); }
    void OnDisable() override { LetGo(); }

    bool IsPressedBy(const PointerEvent& event) const { return _finger == event.FingerId; }

private:
    void SetHeld(bool held);
    void LetGo();

    bool _isInteractable = true;
    bool _isPlain = false;
    Handle<UIRect> _face;
    float _sink = 10;
    std::optional<int> _finger;
    bool _isHeld = false;
};

}  // namespace qm
