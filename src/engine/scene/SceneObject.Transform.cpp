/*
 * Keeps an object's local position, rotation and scale, and derives its world matrix only when
 * somebody asks for it. A setter that changes a value marks the object and everything beneath it
 * stale; the next read of the world matrix rebuilds it from the local values and the parent's
 * matrix. Points go from world to local space through each ancestor's inverse in turn, without a
 * matrix inversion.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace qm {
namespace {

Mat4 RotationMatrix(Vec3 degrees) {
    Mat4 matrix(1);
    if (degrees.y != 0) matrix = glm::rotate(matrix, degrees.y * DegreesToRadians, Vec3(0, 1, 0));
    if (degrees.x != 0) matrix = glm::rotate(matrix, degrees.x * DegreesToRadians, Vec3(1, 0, 0));
    if (degrees.z != 0) matrix = glm::rotate(matrix, degrees.z * DegreesToRadians, Vec3(0, 0, 1));
    return matrix;
}

}  // namespace

void SceneObject::SetLocalPosition(Vec3 position) {
    if (std::exchange(_localPosition, position) != position) InvalidateWorld();
}

void SceneObject::SetLocalRotation(Vec3 degrees) {
    if (std::exchange(_localRotation, degrees) != degrees) InvalidateWorld();
}

void SceneObject::SetLocalScale(Vec3 scale) {
    if (std::exchange(_localScale, scale) != scale) InvalidateWorld();
}

void SceneObject::SetPosition(Vec3 position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

float SceneObject::WorldAngle() const {
    const Vec4& axis = WorldMatrix()[0];
    return std::atan2(axis.y, axis.x) * RadiansToDegrees;
}

Vec3 SceneObject::WorldScale() const {
    return _parent ? _parent->WorldScale() * _localScale : _localScale;
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
    Vec3 point = (_parent ? _parent->InverseTransformPoint(world) : world) - _localPosition;
    // A vector times a matrix multiplies by its transpose, which for a pure rotation is the
    // inverse. Position, rotation and scale are undone in the reverse of the order in which the
    // matrix applies them.
    if (_localRotation != Vec3(0)) point = point * glm::mat3(RotationMatrix(_localRotation));
    for (int axis = 0; axis < 3; ++axis) point[axis] = _localScale[axis] == 0 ? 0 : point[axis] / _localScale[axis];
    return point;
}

void SceneObject::InvalidateWorld() {
    // A fresh matrix always has a fresh parent, so beneath a stale one all are stale already.
    if (std::exchange(_isWorldStale, true)) return;
    // Components hear of the first change only, until a read makes the matrix fresh again.
    for (const auto& component : _components) component->OnTransformChanged();
    for (const auto& child : _children) child->InvalidateWorld();
}

void SceneObject::ComputeWorldMatrix() const {
    _world = RotationMatrix(_localRotation);
    // Scaling the columns makes the scale act before the rotation.
    for (int axis = 0; axis < 3; ++axis) _world[axis] *= _localScale[axis];
    _world[3] = Vec4(_localPosition, 1);
    if (_parent) _world = _parent->WorldMatrix() * _world;
    _isWorldStale = false;
    ++_transformVersion;
}

}  // namespace qm
