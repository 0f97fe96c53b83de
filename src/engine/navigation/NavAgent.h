#pragma once

#include <memory>
#include <span>
#include <vector>

#include "core/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/scene/Component.h"

namespace qm {

/// Walks its object over the navigation mesh in scaled time, braking at the end and stepping round other agents. A
/// path is there as soon as it is asked for, and is found again when the mesh changes.
class NavAgent final : public Component {
public:
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = std::fmax(speed, 0.f); }
    Vec2 Velocity() const { return _velocity; }
    void SetVelocity(Vec2 velocity) { _velocity = velocity; }
    /// A stopped agent keeps its path.
    bool IsStopped() const { return _isStopped; }
    void SetStopped(bool isStopped) { _isStopped = isStopped; }
    /// From 0 to 99. An agent ignores those with a higher number, and they make way for it.
    int AvoidancePriority() const { return _avoidancePriority; }
    void SetAvoidancePriority(int priority) { _avoidancePriority = Clamp(priority, 0, 99); }
    /// While it does not, something else places the object, and the agent neither walks nor stands in the way.
    bool DrivesPosition() const { return _drivesPosition; }
    void SetDrivesPosition(bool drives) { _drivesPosition = drives; }

    /// False, leaving it without a path, when either end is far from the mesh.
    bool SetDestination(Vec2 destination);
    /// Halts where it is. It still knows where it was going.
    void ResetPath();
    /// On the mesh, if the one asked for was near it; its own position until it is given one.
    Vec3 Destination() const { return {_destination, Object().Position().z}; }
    /// Until it has arrived.
    bool HasPath() const { return !_corners.empty(); }
    NavPathStatus PathStatus() const { return _pathStatus; }
    float RemainingDistance() const;
    NavPath CalculatePath(Vec2 target) const;

    bool IsOnMesh() const;
    /// Drops its path and moves to the mesh near `position`; where there is none, to `position` itself, giving false.
    bool Warp(Vec2 position);

    /// Moves every enabled agent. The engine does this each frame.
    static void StepAll();

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    Vec2 Position() const { return Object().Position(); }
    bool IsWalking() const { return HasPath() && !_isStopped; }
    bool IsHoldingGround() const { return _holdsGround && !IsWalking(); }
    void Step(const std::shared_ptr<const NavMesh>& mesh, std::span<NavAgent* const> crowd, float seconds);
    void Adopt(const std::shared_ptr<const NavMesh>& mesh);
    void PassCorners();
    Vec2 WantedVelocity(float seconds) const;
    Vec2 Avoidance(const NavAgent& other, Vec2 wanted) const;

    float _speed = 1.2f;
    float _acceleration = 12;
    /// The room that it likes to keep from others.
    float _radius = 0.2f;
    int _avoidancePriority = 50;
    /// While it stands, it makes way for nobody and everybody walks round it, whatever their priorities.
    bool _holdsGround = false;
    bool _isStopped = false;
    bool _drivesPosition = true;

    Vec2 _velocity{0, 0};
    Vec2 _destination{0, 0};
    /// Those still ahead.
    std::vector<Vec2> _corners;
    NavPathStatus _pathStatus = NavPathStatus::Complete;
    /// Where its last step left it, and on which mesh.
    Vec2 _footing{0, 0};
    std::shared_ptr<const NavMesh> _mesh;
};

}  // namespace qm
