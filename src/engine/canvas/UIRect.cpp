/*
 * Turns anchors, pivot, position and size delta into a size and a local position, and keeps the
 * object's transform in step. Setters record what is wanted, `PlaceAt` works out the numbers and
 * hands a changed rectangle on to the children, and lengths that depend on content wait in the
 * layout queue. `_placedAt` holds the local position last given out, so that a move made on the
 * object itself is taken up by the next `Place`. `OnLoaded` settles anchors and pivot before the
 * first placing; until then the parent passes the rectangle over.
 */
#include "engine/canvas/UIRect.h"

#include <typeinfo>

#include "core/text/Strings.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Mask.h"
#include "engine/canvas/controls/Selectable.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/render/draw/Affine2.h"
#include "engine/render/view/Screen.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(UIRect, "anchor", "pivot", "at", "size", "margin");

namespace {

// Keeps the first match in component order; the overload below gathers every match.
template <class T>
void Note(Component* component, T*& part) {
    if (!part) part = dynamic_cast<T*>(component);
}

template <class T>
void Note(Component* component, std::vector<T*>& parts) {
    if (T* part = dynamic_cast<T*>(component)) parts.push_back(part);
}

}  // namespace

UIRect* UIRect::Of(const SceneObject& object) {
    for (const auto& component : object.ComponentList()) {
        Component& candidate = *component;
        // The class is final, so comparing the exact type finds it without a `dynamic_cast`.
        if (typeid(candidate) == typeid(UIRect)) return static_cast<UIRect*>(&candidate);
    }
    return nullptr;
}

const UIRect::Parts& UIRect::OwnParts() const {
    // Components are only ever appended, so the count and the last one tell whether the list has changed.
    const auto components = Object().ComponentList();
    if (components.size() == _partCount && components.back().get() == _lastPart.Get()) return _parts;

    _partCount = components.size();
    _lastPart = components.back().get();
    _parts = {};
    for (const auto& component : components) {
        if (component.get() == this) continue;
        Note(component.get(), _parts.Graphics);
        Note(component.get(), _parts.Canvas);
        Note(component.get(), _parts.Group);
        Note(component.get(), _parts.Mask);
        Note(component.get(), _parts.Selectable);
        Note(component.get(), _parts.Layout);
        Note(component.get(), _parts.Element);
        Note(component.get(), _parts.Contents);
    }
    return _parts;
}

UIRect* UIRect::ParentRect() const {
    for (const SceneObject* above = Object().ParentPointer(); above; above = above->ParentPointer()) {
        if (UIRect* rect = Of(*above)) return rect;
    }
    return nullptr;
}

Handle<Canvas> UIRect::OwningCanvas() const {
    for (const UIRect* rect = this; rect; rect = rect->ParentRect()) {
        if (Canvas* canvas = rect->OwnParts().Canvas) return canvas;
    }
    return nullptr;
}

void UIRect::SetAnchors(Vec2 min, Vec2 max) {
    if (_anchors == Anchors{min, max}) return;
    _anchors = {min, max};
    for (const int axis : {AxisX, AxisY}) {
        // A stretched axis takes its length from the anchors, so fitting to content ends here and
        // the axis covers the space between them.
        if (IsStretched(axis) && FitsContent(axis)) SetDelta(axis, 0);
    }
    Place();
    InvalidatePlace();
}

void UIRect::SetPivot(Vec2 pivot) {
    if (std::exchange(_pivot, pivot) == pivot) return;
    Place();
    InvalidatePlace();
}

Vec2 UIRect::AnchoredPosition() const {
    // Stored at 10, placed at 60 and since moved by hand to 65, it reports 15. `Place` stores that
    // sum and so adopts the move.
    return _anchoredPosition + (Vec2(Object().LocalPosition()) - _placedAt);
}

void UIRect::SetAnchoredPosition(Vec2 position) {
    PlaceAt(position);
}

Vec2 UIRect::SizeDelta() const {
    const Vec2 laidOut = _size - AnchorArea().Size();
    // Where a layout chose the length, the delta is worked back from the actual size; the stored
    // one is not in use then.
    return {_laidOutSize[AxisX] ? laidOut.x : _sizing[AxisX].Delta,
            _laidOutSize[AxisY] ? laidOut.y : _sizing[AxisY].Delta};
}

void UIRect::SetSizeDelta(Vec2 delta) {
    SetDelta(AxisX, delta.x);
    SetDelta(AxisY, delta.y);
    Place();
}

void UIRect::SetOffsets(Vec2 min, Vec2 max) {
    SetSizeDelta(max - min);
    // The position comes second, because `SetSizeDelta` places with the old one. Offsets of 10 and
    // -30 with a pivot of 0.5 give a delta of -40 and a position of -10.
    PlaceAt(min + (max - min) * Pivot());
}

void UIRect::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    SetOffsets({0, 0}, {0, 0});
}

void UIRect::SetSize(Vec2 size) {
    // On an axis that is not stretched the area has no length, so the delta is the size itself.
    // Between anchors 200 apart, a size of 180 becomes a delta of -20.
    SetSizeDelta(size - AnchorArea().Size());
}

void UIRect::SetLength(int axis, float length) {
    SetDelta(axis, length - AnchorArea().Size()[axis]);
    Place();
}

void UIRect::SetDelta(int axis, float delta) {
    // An axis that fits its content goes on even when the delta is equal, since its rule still has
    // to change.
    if (!FitsContent(axis) && _sizing[axis].Delta == delta) return;
    _sizing[axis] = {SizeRule::Fixed, delta};
    // A length left from the last layout would take precedence over the new delta in `PlaceAt`.
    // Callers place afterwards; this only queues.
    _laidOutSize[axis].reset();
    InvalidatePlace();
}

std::array<Vec2, 4> UIRect::WorldCorners() const {
    const Affine2 toWorld = Object().WorldMatrix();
    return {toWorld * _rect.Min, toWorld * Vec2(_rect.Min.x, _rect.Max.y), toWorld * _rect.Max,
            toWorld * Vec2(_rect.Max.x, _rect.Min.y)};
}

Rect UIRect::WorldBounds() const {
    return Affine2(Object().WorldMatrix()).Enclose(_rect);
}

Rect UIRect::BoundsIn(const SceneObject& space) const {
    if (!Object().IsWithin(space)) {
        // The inverse needs a space that is not scaled to zero, which is why ancestors take the
        // path below.
        return (Affine2(space.WorldMatrix()).Inverse() * Affine2(Object().WorldMatrix())).Enclose(_rect);
    }
    // Going up the tree is exact, and still works while a transition scales the whole window to nothing.
    Affine2 toSpace;
    for (const SceneObject* step = &Object(); step != &space; step = step->ParentPointer()) {
        // Read from the right: what has been gathered so far is scaled, turned and then moved into
        // the space of the step's parent.
        toSpace = Affine2::Translation(step->LocalPosition()) * Affine2::Rotation(step->LocalRotation().z) *
                  Affine2::Scale(step->LocalScale()) * toSpace;
    }
    return toSpace.Enclose(_rect);
}

Rect UIRect::ScreenBounds() const {
    const Rect bounds = WorldBounds();
    const Handle<Canvas> canvas = OwningCanvas();
    return canvas ? Rect{canvas->WorldToScreen(bounds.Min), canvas->WorldToScreen(bounds.Max)} : bounds;
}

Vec2 UIRect::ScreenToLocal(Vec2 screenPoint) const {
    const Handle<Canvas> canvas = OwningCanvas();
    return Affine2(Object().WorldMatrix()).Inverse() * (canvas ? canvas->ScreenToWorld(screenPoint) : screenPoint);
}

Vec2 UIRect::LocalToScreen(Vec2 localPoint) const {
    const Vec2 world = Object().TransformPoint(localPoint);
    const Handle<Canvas> canvas = OwningCanvas();
    return canvas ? canvas->WorldToScreen(world) : world;
}

Vec2 UIRect::ScreenCenterOf(const SceneObject& object) {
    const UIRect* rect = Of(object);
    return rect ? rect->LocalToScreen(rect->LocalRect().Center()) : Vec2(object.Position());
}

Vec2 UIRect::ScreenCenterOf(const Component* component) {
    return component ? ScreenCenterOf(component->Object()) : Screen::Center();
}

bool UIRect::ContainsScreenPoint(Vec2 screenPoint) const {
    // The upright box also takes in the corners round a turned rectangle, so the point is tested
    // again in local space.
    return ScreenBounds().Contains(screenPoint) && _rect.Contains(ScreenToLocal(screenPoint));
}

std::array<UIRect::Sizing, 2> UIRect::ParseSize(std::string_view text) {
    const auto words = Split(text, ' ', {.SkipEmpty = true});
    if (words.empty() || words.size() > 2) throw FormatError("expected a width and a height: a number, auto or fill");
    const auto parse = [](std::string_view word) -> Sizing {
        if (word == "auto") return {SizeRule::Fit};
        if (word == "fill") return {SizeRule::Fill};
        Sizing fixed{SizeRule::Fixed};
        ParseField(word, fixed.Delta);
        return fixed;
    };
    // A single word is both first and last, so it serves both axes; "120 auto" is a fixed width
    // and a fitted height.
    return {parse(words.front()), parse(words.back())};
}

void UIRect::Bind(Fields& fields) {
    fields.Value("anchor", _anchors);
    fields.Value("pivot", _pivot, ParseRectPoint);
    fields.Value("at", _anchoredPosition);
    fields.Value("size", _sizing, ParseSize);
    fields.Value("margin", _margin);
    fields.Value("_placedAt", _placedAt);
}

void UIRect::OnLoaded() {
    if (std::exchange(_isLoaded, true)) return;
    SettleDefaults();
    // The margin is folded in only after the defaults, as it reads anchors and pivot, and it is
    // cleared so that it counts once.
    if (const auto margin = std::exchange(_margin, std::nullopt)) FoldMargin(*margin);
    Place();
    // `Place` goes down to the children only when the rectangle changes; this reaches them in any
    // case.
    PlaceChildren(Object());
}

void UIRect::SettleDefaults() {
    const bool hasOnlyMargin = _margin && FitsContent(AxisX) && FitsContent(AxisY);
    if (!_anchors) _anchors = hasOnlyMargin ? Anchors{{0, 0}, {1, 1}} : Anchors{};
    for (const int axis : {AxisX, AxisY}) {
        // Fill lives only until here: it becomes anchors at 0 and 1, which makes the axis
        // stretched and so fixed below.
        if (_sizing[axis].Rule == SizeRule::Fill) {
            _anchors->Min[axis] = 0;
            _anchors->Max[axis] = 1;
        }
        if (IsStretched(axis)) _sizing[axis].Rule = SizeRule::Fixed;
    }
    // Hung on an edge, it lies inside that edge; anywhere else it is centred on its anchor.
    const auto pivotAlong = [this](int axis) {
        const float anchor = AnchorMin()[axis];
        return !IsStretched(axis) && (anchor == 0 || anchor == 1) ? anchor : 0.5f;
    };
    // An anchor of (1, 0.5) gives a pivot of (1, 0.5), and a stretched axis gets 0.5.
    if (!_pivot) _pivot = Vec2(pivotAlong(AxisX), pivotAlong(AxisY));
}

void UIRect::FoldMargin(const Insets& margin) {
    for (const int axis : {AxisX, AxisY}) {
        if (IsStretched(axis)) _sizing[axis].Delta -= margin.Total()[axis];
        const float towards = IsStretched(axis) ? Pivot()[axis] : AnchorMin()[axis];
        // Stretched over 200 with margins of 10 and 30 and a pivot of 0.5, it gets a delta of -40
        // and moves by -10, so it spans 10 to 170. Unstretched, it moves by 10 at anchor 0 and by
        // -30 at anchor 1.
        _anchoredPosition[axis] += LerpUnclamped(margin.Low()[axis], -margin.High()[axis], towards);
    }
}

void UIRect::OnParentChanged() {
    // An object that was moved by hand, or that kept its place in the world, stays where it was put.
    const Vec2 position = Object().LocalPosition();
    // These lengths came from layout under the old parent.
    _laidOutSize = {};
    PlaceAt(position == _placedAt ? _anchoredPosition : position - AnchorPoint());
    QueueLayout();
}

void UIRect::OnChildrenChanged() {
    if (_isLoaded && EnabledLayout()) InvalidateLayout();
}

void UIRect::OnEnable() {
    Place();
    // `SolveQueue` drops whatever waits on an inactive object, so the request is made anew.
    InvalidatePlace();
}

void UIRect::OnDisable() {
    if (UIRect* parent = ArrangingParent()) parent->InvalidateLayout();
}

Rect UIRect::AnchorArea() const {
    const UIRect* parent = ParentRect();
    if (!parent) return {{0, 0}, {0, 0}};
    // In the parent's local space, whose origin is its pivot. A parent 200 wide with a pivot of
    // 0.5 starts at -100, so anchors at 0.25 and 0.75 lie at -50 and 50.
    return {parent->_rect.Min + parent->_size * AnchorMin(), parent->_rect.Min + parent->_size * AnchorMax()};
}

Vec2 UIRect::AnchorPoint() const {
    const Rect area = AnchorArea();
    return area.Min + area.Size() * Pivot();
}

void UIRect::Place() {
    PlaceAt(AnchoredPosition());
}

void UIRect::PlaceAt(Vec2 anchoredPosition) {
    const Rect area = AnchorArea();
    _anchoredPosition = anchoredPosition;
    _placedAt = area.Min + area.Size() * Pivot() + anchoredPosition;
    Object().SetLocalPosition(_placedAt);

    for (const int axis : {AxisX, AxisY}) {
        _size[axis] = _laidOutSize[axis].value_or(area.Size()[axis] + _sizing[axis].Delta);
    }
    const Rect rect = Rect::FromSize(-_size * Pivot(), _size);
    // Children are placed relative to this rectangle, so a mere move ends here.
    if (std::exchange(_rect, rect) == rect) return;
    // While it is being solved it still counts as queued, so a change made then does not queue it
    // twice.
    if (EnabledLayout() || FitsContent(AxisX) || FitsContent(AxisY)) QueueLayout();
    PlaceChildren(Object());
}

void UIRect::PlaceChildren(const SceneObject& parent) {
    for (const auto& child : parent.ChildList()) {
        UIRect* rect = Of(*child);
        if (!rect) {
            // An object without a rectangle is looked through, as `ParentRect` does on the way up.
            PlaceChildren(*child);
        } else if (rect->_isLoaded) {
            rect->Place();
        }
    }
}

}  // namespace qm
