/*
 * Steers the enabled agents along paths from `Navigation`, one after another in each frame. A step
 * first takes up a new mesh or an outside move, then blends the wanted velocity with avoidance,
 * slides over the mesh and drops the corners it has reached. `_corners` holds the way still ahead,
 * and its being empty means that there is no path. `_footing` and `_mesh` record where the last
 * step ended, which is how a step notices that something changed in between.
 */
#include "engine/navigation/NavAgent.h"

#include "core/ProcessState.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Fields.h"

namespace qm {
namespace {

constexpr float OnMeshDistance = 0.05f;
constexpr float CornerDistance = 0.03f;
// Also the shortfall above which a step counts as blocked, and the sideways offset still taken as
// head-on.
constexpr float ArrivalDistance = 0.005f;
/// Others are noticed within this many times the distance at which they touch.
constexpr float Lookout = 2.5f;
/// Avoidance never takes more than this share of an agent's speed, so that a crowd cannot hold it up for good.
constexpr float MostAvoidance = 0.85f;

ProcessState<std::vector<NavAgent*>> Agents;

QM_FRAME_SYSTEM(Animate, NavAgent::StepAll, -20);

}  // namespace

QM_COMPONENT(NavAgent);

void NavAgent::Bind(Fields& fields) {
    fields.Value("_speed", _speed);
    fields.Value("_acceleration", _acceleration);
    fields.Value("_radius", _radius);
    fields.Value("_avoidancePriority", _avoidancePriority);
    fields.Value("_holdsGround", _holdsGround);
}

void NavAgent::OnEnable() {
    Agents->push_back(this);
    _destination = Position();
}

void NavAgent::OnDisable() {
    std::erase(*Agents, this);
    _corners.clear();
    _velocity = {0, 0};
    // Forgetting the mesh makes the first step after enabling go through `Adopt`.
    _mesh = nullptr;
}

bool NavAgent::SetDestination(Vec2 destination) {
    NavPath path = CalculatePath(destination);
    _pathStatus = path.Status;
    _corners = std::move(path.Corners);
    _destination = _pathStatus == NavPathStatus::Complete ? _corners.back() : destination;
    // The first corner is the start itself. A lone corner is kept, so that the path still ends
    // through `PassCorners`.
    if (_corners.size() > 1) _corners.erase(_corners.begin());
    return HasPath();
}

void NavAgent::ResetPath() {
    _corners.clear();
    _velocity = {0, 0};
}

NavPath NavAgent::CalculatePath(Vec2 target) const {
    return Navigation::CalculatePath(Position(), target);
}

float NavAgent::RemainingDistance() const {
    float distance = 0;
    Vec2 from = Position();
    for (const Vec2& corner : _corners) distance += glm::distance(std::exchange(from, corner), corner);
    return distance;
}

bool NavAgent::IsOnMesh() const {
    return IsActiveAndEnabled() && Navigation::SamplePosition(Object().Position(), OnMeshDistance);
}

bool NavAgent::Warp(Vec2 position) {
    const std::optional<Vec3> ground = Navigation::SamplePosition({position, 0}, NavMesh::SnapDistance);
    _destination = ground ? Vec2(*ground) : position;
    _corners.clear();
    _velocity = {0, 0};
    // `_footing` is left as it was, so the next step sees the move and adopts the new place.
    Object().SetPosition(_destination);
    return ground.has_value();
}

void NavAgent::StepAll() {
    // A zero delta would also be a divisor in `WantedVelocity`.
    if (!Navigation::Mesh() || Time::Delta() <= 0) return;
    for (NavAgent* agent : *Agents) {
        if (agent->_drivesPosition) agent->Step(Navigation::Mesh(), *Agents, Time::Delta());
    }
}

void NavAgent::Step(const std::shared_ptr<const NavMesh>& mesh, std::span<NavAgent* const> crowd, float seconds) {
    if (mesh != _mesh || Position() != _footing) Adopt(mesh);

    const Vec2 wanted = WantedVelocity(seconds);
    Vec2 aside(0);
    if (!IsHoldingGround()) {
        for (const NavAgent* other : crowd) aside += Avoidance(*other, wanted);
    }
    // A walker wanting 1.2 is pushed aside by at most 1.02, so some of its own course is left even
    // when the push is straight back. A standing agent wants nothing, so its limit comes from
    // `_speed`.
    const float mostAside = MostAvoidance * (IsWalking() ? glm::length(wanted) : _speed);
    Vec2 steered = wanted + MoveTowards(Vec2(0), aside * _speed, mostAside);
    steered = MoveTowards(Vec2(0), steered, IsWalking() ? glm::length(wanted) : _speed);

    // It turns at once but gathers and loses speed gradually, so it never swings wide of a corner.
    const float pace = MoveTowards(glm::length(_velocity), glm::length(steered), _acceleration * seconds);
    // From rest, an acceleration of 12 over 0.02 s allows a pace of 0.24. A steer other than zero
    // caps the pace at its own length at once; with no steer the agent coasts on in its old
    // direction while the pace falls.
    _velocity =
        steered != Vec2(0) ? Normalized(steered) * std::min(pace, glm::length(steered)) : Normalized(_velocity) * pace;
    if (_velocity == Vec2(0) && !IsWalking()) return;

    const Vec2 goal = Position() + _velocity * seconds;
    const Vec2 reached = mesh->Slide(Position(), goal);
    Object().SetPosition(reached);
    _footing = Position();
    if (IsWalking()) PassCorners();
    // Having stepped aside, it may no longer be able to walk straight to its next corner.
    if (HasPath() && (aside != Vec2(0) || glm::distance(reached, goal) > ArrivalDistance)) SetDestination(_destination);
}

// Snaps to the mesh where it is near enough, and searches again from there, since the old corners
// may not fit the new mesh or place. `_footing` is set even when nothing is near, so the same spot
// is not adopted again at the next step.
void NavAgent::Adopt(const std::shared_ptr<const NavMesh>& mesh) {
    _mesh = mesh;
    if (const std::optional<Vec2> near = mesh->Nearest(Position(), NavMesh::SnapDistance)) Object().SetPosition(*near);
    _footing = Position();
    if (HasPath()) SetDestination(_destination);
}

void NavAgent::PassCorners() {
    // Corners on the way count as passed from further off than the last one, which must be reached
    // closely. One step may pass several.
    while (HasPath() &&
           glm::distance(Position(), _corners.front()) < (_corners.size() > 1 ? CornerDistance : ArrivalDistance)) {
        _corners.erase(_corners.begin());
    }
    if (!HasPath()) _velocity = {0, 0};
}

Vec2 NavAgent::WantedVelocity(float seconds) const {
    if (!IsWalking()) return {0, 0};
    const Vec2 ahead = _corners.front() - Position();
    // Braking at half of `_acceleration` leaves some in reserve: at a speed of 1.2 and an
    // acceleration of 12 it begins 0.12 from the end.
    const float brakingSpeed = std::sqrt(_acceleration * RemainingDistance());
    // The last limit keeps one step from overshooting the next corner.
    return Normalized(ahead) * std::min({_speed, brakingSpeed, glm::length(ahead) / seconds});
}

/// As a share of its speed.
Vec2 NavAgent::Avoidance(const NavAgent& other, Vec2 wanted) const {
    if (&other == this || !other._drivesPosition) return {0, 0};
    // Priority 50 ignores a walker of 60, but still goes round a 60 that holds its ground.
    if (other._avoidancePriority > _avoidancePriority && !other.IsHoldingGround()) return {0, 0};
    // Two that stand still are left as they were put.
    if (!IsWalking() && !other.IsWalking()) return {0, 0};
    const Vec2 away = _footing - other.Position();
    const float contact = _radius + other._radius;
    const float distance = glm::length(away);
    if (distance > Lookout * contact) return {0, 0};
    const Vec2 closing = Normalized(wanted - other._velocity);
    // At zero or above, the gap is not closing, so there is nothing to avoid.
    if (glm::dot(closing, away) >= 0) return {0, 0};

    // On a head-on course both keep to their right.
    const Vec2 right(closing.y, -closing.x);
    // How far to the right of the other's centre it would pass on the present courses. At the sum
    // of the radii or more, they miss each other.
    const float clearance = glm::dot(right, away);
    if (std::abs(clearance) >= contact) return {0, 0};
    // It goes to the side on which it would already pass. With radii of 0.2 the push starts at a
    // distance of 1.0, is half at 0.7 and full at 0.4.
    return (clearance < -ArrivalDistance ? -right : right) * InverseLerp(Lookout * contact, contact, distance);
}

}  // namespace qm
