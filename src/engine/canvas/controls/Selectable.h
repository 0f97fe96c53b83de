#pragma once

#include <optional>

#include "engine/canvas/UIComponent.h"
#include "engine/canvas/pointer/PointerHandlers.h"

namespace qm {

/// `NotReady`: switched on, but a press now would be refused (`PressRule::IsReady`), as through a card's first quarter
/// second or while a finger goes on tapping at what came in its place.
enum class ControlLook { Normal, Held, Disabled, NotReady };

/// Base of the controls. While held, a control darkens a little and its descendant "Face" sinks onto the lip drawn
/// beneath it; switched off, it turns grey. Not yet ready for a press, it is greyed as when switched off, so that no
/// control looks ready and ignores a tap. A `plain` one keeps its colours, and when not ready only fades what it holds:
/// its own graphic, such as a card's dimmer, is the window's and stays as it is.
class Selectable : public UIComponent, public IPressHandler {
public:
    /// Its own switch.
    bool IsInteractable() const { return _isInteractable; }
    void SetInteractable(bool interactable);
    /// Its own switch and those of all the groups above it.
    bool CanInteract() const;
    /// Whether a finger that pressed it is on it.
    bool IsHeld() const { return _isHeld; }
    bool IsPlain() const { return _isPlain; }
    /// Asked for every control drawn, each frame.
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
