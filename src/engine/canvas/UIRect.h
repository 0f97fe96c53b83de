#pragma once

#include <array>
#include <optional>
#include <vector>

#include "core/Math.h"
#include "engine/canvas/layout/Anchors.h"
#include "engine/scene/Component.h"

namespace qm {

class Canvas;
class CanvasGroup;
class Graphic;
class ILayoutContent;
class LayoutElement;
class LayoutGroup;
class Mask;
class Selectable;

/// A rectangle anchored in the nearest rectangle above it. Its pivot is its object's origin, so it drives the object's
/// local position; moving the object directly moves the anchored position along. See docs/canvas.md.
class UIRect final : public Component {
public:
    /// The canvas components that share its object, enabled or not.
    struct Parts {
        std::vector<Graphic*> Graphics;
        qm::Canvas* Canvas = nullptr;
        CanvasGroup* Group = nullptr;
        qm::Mask* Mask = nullptr;
        qm::Selectable* Selectable = nullptr;
        LayoutGroup* Layout = nullptr;
        LayoutElement* Element = nullptr;
        std::vector<ILayoutContent*> Contents;
    };

    /// The rectangle of an object, or null; much quicker than `GetComponent`.
    static UIRect* Of(const SceneObject& object);
    const Parts& OwnParts() const;
    /// The rectangle that it is anchored in, or null.
    UIRect* ParentRect() const;
    /// The nearest canvas on its object or above it.
    Handle<Canvas> OwningCanvas() const;

    // What places it. Changing anchors or pivot keeps the anchored position and the size delta.

    Vec2 AnchorMin() const { return _anchors->Min; }
    Vec2 AnchorMax() const { return _anchors->Max; }
    void SetAnchors(Vec2 min, Vec2 max);
    void SetAnchor(Vec2 point) { SetAnchors(point, point); }
    Vec2 Pivot() const { return *_pivot; }
    void SetPivot(Vec2 pivot);
    /// From the anchors to the pivot.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    /// How much larger it is than the space between its anchors.
    Vec2 SizeDelta() const;
    void SetSizeDelta(Vec2 delta);
    /// From the lower anchor to its bottom left corner, and from the upper anchor to its top right corner.
    Vec2 OffsetMin() const { return AnchoredPosition() - SizeDelta() * Pivot(); }
    Vec2 OffsetMax() const { return OffsetMin() + SizeDelta(); }
    void SetOffsetMin(Vec2 offset) { SetOffsets(offset, OffsetMax()); }
    void SetOffsetMax(Vec2 offset) { SetOffsets(OffsetMin(), offset); }
    void SetOffsets(Vec2 min, Vec2 max);
    /// Covers its parent exactly.
    void Stretch();

    // Where it is.

    /// Around its pivot.
    const Rect& LocalRect() const { return _rect; }
    Vec2 Size() const { return _size; }
    float Width() const { return _size.x; }
    float Height() const { return _size.y; }
    void SetSize(Vec2 size);
    void SetWidth(float width) { SetLength(AxisX, width); }
    void SetHeight(float height) { SetLength(AxisY, height); }
    /// Bottom left, top left, top right, bottom right.
    std::array<Vec2, 4> WorldCorners() const;
    Rect WorldBounds() const;
    /// The upright box round it in the local space of another object.
    Rect BoundsIn(const SceneObject& space) const;
    Rect ScreenBounds() const;
    /// These go through its canvas's camera, where it has one.
    Vec2 ScreenToLocal(Vec2 screenPoint) const;
    Vec2 LocalToScreen(Vec2 localPoint) const;
    bool ContainsScreenPoint(Vec2 screenPoint) const;
    /// The centre of an object's rectangle on the screen; its position where it has no rectangle.
    static Vec2 ScreenCenterOf(const SceneObject& object);
    /// The same for a component's object; the centre of the screen where there is none.
    static Vec2 ScreenCenterOf(const Component* component);

    // Layout. It is brought up to date once a frame, after the late updates.

    /// Whether it takes its length along an axis from its content. Setting a size ends that.
    bool FitsContent(int axis) const { return _sizing[axis].Rule == SizeRule::Fit; }
    void SetFitsContent(int axis);
    bool IsStretched(int axis) const { return AnchorMin()[axis] != AnchorMax()[axis]; }
    /// The room that it asks of a layout.
    float PreferredWidth() const;
    float PreferredHeight(float width) const;
    /// Its content would like another size.
    void InvalidateLayout();
    /// What it asks of the layout that holds it has changed.
    void InvalidatePlace();
    /// Brings layout up to date now, also on an inactive object. Free when nothing has changed.
    void RebuildLayout();
    static void RebuildAllLayouts();
    /// For layouts: puts it over `area` of its parent's local space, without changing what it asks for.
    void LayOut(const Rect& area);

private:
    enum class SizeRule { Fit, Fixed, Fill };
    struct Sizing {
        SizeRule Rule = SizeRule::Fit;
        float Delta = 0;
    };

    static std::array<Sizing, 2> ParseSize(std::string_view text);
    static void PlaceChildren(const SceneObject& parent);
    static void SolveQueue(Inactive inactive);

    void Bind(Fields& fields) override;
    void OnLoaded() override;
    void OnParentChanged() override;
    void OnChildrenChanged() override;
    void OnEnable() override;
    void OnDisable() override;

    void SettleDefaults();
    void FoldMargin(const Insets& margin);
    void SetLength(int axis, float length);
    void SetDelta(int axis, float delta);
    Rect AnchorArea() const;
    Vec2 AnchorPoint() const;
    void Place();
    void PlaceAt(Vec2 anchoredPosition);

    LayoutGroup* EnabledLayout() const;
    UIRect* ArrangingParent() const;
    bool MeasuresContent(int axis) const { return FitsContent(axis) || IsStretched(axis); }
    float Limited(int axis, float length) const;
    void QueueLayout();
    void SolveLayout();

    // Anchors and pivot are only unset while a template is being read.
    std::optional<Anchors> _anchors;
    std::optional<Vec2> _pivot;
    std::optional<Insets> _margin;
    std::array<Sizing, 2> _sizing;
    Vec2 _anchoredPosition{0};
    /// The local position last given to the object. Any difference is a move made by somebody else.
    Vec2 _placedAt{0};
    std::array<std::optional<float>, 2> _laidOutSize;
    Vec2 _size{0};
    Rect _rect{{0, 0}, {0, 0}};
    bool _isLoaded = false;
    bool _isQueued = false;

    mutable Parts _parts;
    mutable size_t _partCount = 0;
    mutable Handle<Component> _lastPart;
};

}  // namespace qm
