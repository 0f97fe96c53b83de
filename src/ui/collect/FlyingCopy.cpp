/*
 * Owns a copied picture while it crosses the screen, turning screen points into anchored positions
 * under its root and ending its tweens before destroying it.
 */
#include "ui/collect/FlyingCopy.h"

#include "engine/canvas/UIRect.h"

namespace qm {

FlyingCopy::FlyingCopy(ObjectRef copy, Handle<UIRect> root) : _copy(copy.Get()), _root(std::move(root)) {
    // Without a root, _rect stays empty and placing or moving does nothing, yet the copy is still
    // destroyed at the end.
    if (!_copy || !_root) return;
    _rect = _copy->GetComponent<UIRect>();
    _copy->SetActive(true);
    _copy->SetLocalScale(1);
}

FlyingCopy::~FlyingCopy() {
    if (!_copy) return;
    Tween::KillAll(_copy);
    _copy->Destroy();
}

Vec2 FlyingCopy::WorldToAnchored(Vec2 screenPoint, const UIRect& root) {
    // Anchored positions of a centred child count from the root's centre, not its pivot: local
    // point (300, 200) with the centre at (100, 50) gives (200, 150).
    return root.ScreenToLocal(screenPoint) - root.LocalRect().Center();
}

Vec2 FlyingCopy::ToAnchored(Vec2 screenPoint) const {
    return _root ? WorldToAnchored(screenPoint, *_root) : Vec2(0);
}

void FlyingCopy::PlaceAt(Vec2 screenPoint, std::optional<Vec2> size) {
    if (!_rect) return;
    _rect->SetAnchor({0.5f, 0.5f});
    _rect->SetPivot({0.5f, 0.5f});
    _rect->SetAnchoredPosition(ToAnchored(screenPoint));
    if (size) _rect->SetSize(*size);
}

Tween FlyingCopy::MoveTo(Vec2 screenPoint, Seconds duration, Easing ease) {
    if (!_rect) return {};
    return Tween::AnchoredMove(_rect, ToAnchored(screenPoint), duration).SetEase(ease).SetUnscaled();
}

}  // namespace qm
