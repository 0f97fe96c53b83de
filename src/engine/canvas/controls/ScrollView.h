#pragma once

#include <optional>

#include "core/Enum.h"
#include "core/Event.h"
#include "engine/canvas/UIComponent.h"
#include "engine/canvas/pointer/PointerHandlers.h"

namespace qm {

QM_ENUM(ScrollAxis, Vertical, Horizontal, Both);

/// Lets the player move its descendant "Content" behind a window: by finger, with inertia and a springy end, or by
/// wheel. The window is its descendant "Viewport", or else its own rectangle.
class ScrollView final : public UIComponent, public IDragHandler, public IWheelHandler {
public:
    /// The content has moved, for whatever reason; gives `NormalizedPosition`.
    Event<Vec2> OnValueChanged;

    const Handle<UIRect>& Content() const { return _content; }
    UIRect& Viewport() const { return _viewport ? *_viewport : Rect(); }
    bool IsHorizontal() const { return _axis != ScrollAxis::Vertical; }
    bool IsVertical() const { return _axis != ScrollAxis::Horizontal; }
    bool IsDragging() const { return _drag.has_value(); }

    /// (0, 0) shows the content's bottom left and (1, 1) its top right. Content that fits counts as at its top left.
    Vec2 NormalizedPosition() const;
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    /// These bring layout up to date first, and stop any movement. What they bring under a finger stands anew, as the
    /// rows that a finger scrolls or flings do not.
    void SetHorizontalNormalizedPosition(float position) { SetNormalized(AxisX, position); }
    void SetVerticalNormalizedPosition(float position) { SetNormalized(AxisY, position); }

    /// In the viewport's units a second.
    Vec2 Velocity() const { return _velocity; }
    void StopMovement();

    void OnPotentialDrag(PointerEvent& event) override;
    bool WantsDrag(const PointerEvent& event) const override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;
    void OnWheel(float notches) override;

private:
    struct Drag {
        int FingerId;
        Vec2 StartPointer;
        Vec2 StartPosition;
    };

    void Bind(Fields& fields) override;
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

    /// 1 along the axes that scroll, 0 along the other.
    Vec2 Freedom() const { return {IsHorizontal(), IsVertical()}; }
    /// The anchored positions at which the content may rest.
    qm::Rect Range() const;
    /// How far a position lies outside the range.
    Vec2 Overshoot(Vec2 position) const;
    void SetNormalized(int axis, float position);
    void Coast(float elapsed);

    Handle<UIRect> _content;
    Handle<UIRect> _viewport;
    ScrollAxis _axis = ScrollAxis::Vertical;

    std::optional<Drag> _drag;
    Vec2 _velocity{0};
    /// Out of range by the player's doing, it springs back; for any other reason it snaps.
    bool _isSpringing = false;
    Vec2 _lastPosition{0};
};

}  // namespace qm
