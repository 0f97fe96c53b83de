#pragma once

#include <vector>

#include "core/Math.h"
#include "engine/physics/Shape.h"
#include "engine/scene/Component.h"

namespace qm {

/// A shape that rays and points find on its object's layer, while it is enabled. It follows its object, and any change
/// holds from the very next query.
class Collider : public Component {
public:
    /// Whether or not it is enabled.
    bool Contains(Vec2 worldPoint) const { return WorldShape().Contains(worldPoint); }
    Shape WorldShape() const;

    Vec2 Offset() const { return _offset; }
    void SetOffset(Vec2 offset) { Change(_offset, offset); }

protected:
    void Bind(Fields& fields) override;
    virtual Shape LocalShape() const = 0;

    template <class T>
    void Change(T& field, T value) {
        field = std::move(value);
        NoteChange();
    }

private:
    void OnEnable() final { NoteChange(); }
    void OnDisable() final;
    void OnTransformChanged() final { NoteChange(); }
    void NoteChange();

    Vec2 _offset{0, 0};
};

class CircleCollider final : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius) { Change(_radius, radius); }

private:
    void Bind(Fields& fields) override;
    Shape LocalShape() const override { return {{Vec2(0)}, _radius}; }

    float _radius = 0.5f;
};

class BoxCollider final : public Collider {
public:
    Vec2 Size() const { return _size; }
    void SetSize(Vec2 size) { Change(_size, size); }

private:
    void Bind(Fields& fields) override;
    Shape LocalShape() const override;

    Vec2 _size{1, 1};
};

/// A line of some thickness, with round ends and corners.
class PolylineCollider final : public Collider {
public:
    const std::vector<Vec2>& Points() const { return _points; }
    /// In the object's space.
    void SetPoints(std::vector<Vec2> points) { Change(_points, std::move(points)); }
    float Radius() const { return _radius; }
    void SetRadius(float radius) { Change(_radius, radius); }

private:
    void Bind(Fields& fields) override;
    Shape LocalShape() const override { return {_points, _radius}; }

    std::vector<Vec2> _points;
    float _radius = 0;
};

}  // namespace qm
