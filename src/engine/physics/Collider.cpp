/*
 * Turns local shapes into world shapes and keeps the shared grid informed. Enabling, moving and
 * the setters lead to NoteChange, which puts an active collider in the grid; disabling takes it
 * out.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/ColliderGrid.h"
#include "engine/scene/Fields.h"

namespace qm {

QM_COMPONENT(CircleCollider);
QM_COMPONENT(BoxCollider);
QM_COMPONENT(PolylineCollider);

Shape Collider::WorldShape() const {
    Shape shape = LocalShape();
    // The offset is added before the transform, so it turns and scales with the object.
    for (Vec2& point : shape.Points) point = Object().TransformPoint(point + _offset);
    const Vec2 scale = glm::abs(Object().WorldScale());
    // A round shape stays round under uneven scale by taking the larger axis: radius 0.5 at scale
    // (2, -3) becomes 1.5.
    shape.Radius = std::fmax(shape.Radius, 0.f) * std::max(scale.x, scale.y);
    return shape;
}

void Collider::Bind(Fields& fields) {
    fields.Value("_offset", _offset);
}

void Collider::OnDisable() {
    ColliderGrid::Shared().Remove(*this);
}

void Collider::NoteChange() {
    if (IsActiveAndEnabled()) ColliderGrid::Shared().Put(*this);
}

void CircleCollider::Bind(Fields& fields) {
    Collider::Bind(fields);
    fields.Value("_radius", _radius);
}

void BoxCollider::Bind(Fields& fields) {
    Collider::Bind(fields);
    fields.Value("box", _size);
}

Shape BoxCollider::LocalShape() const {
    const Vec2 half = _size / 2.f;
    return {.Points = {-half, {half.x, -half.y}, half, {-half.x, half.y}}, .IsFilled = true};
}

void PolylineCollider::Bind(Fields& fields) {
    Collider::Bind(fields);
    fields.Value("_points", _points);
    fields.Value("_radius", _radius);
}

}  // namespace qm
