/*
 * Moves the cat over the navigation mesh, finds it places to rest and turns its movement into
 * animation. MoveTo and StopMovement work the agent. While the agent is off or does not drive the
 * position, the cat can be placed by hand, and a warp brings the two together again afterwards.
 * Random goals are kept only when they are clear of other cats, of seats and of cells that must
 * stay open. The agent's real velocity, passed through _facing, decides the flip and the pace of
 * the paws.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Random.h"
#include "engine/Time.h"
#include "engine/navigation/NavAgent.h"
#include "town/cats/behavior/CatAnimationController.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/behavior/CatFooting.h"
#include "town/land/TownTilemapSystem.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/registry/TownRuntimeSet.h"

namespace qm {
namespace {

constexpr int MovingAvoidancePriority = 30;
constexpr int StoppedAvoidancePriority = 80;
constexpr float MissingPathGraceSeconds = 0.15f;
constexpr int StrollAttempts = 8;
constexpr int FarRunAttempts = 24;
/// A cat's body, nose to tail and paws to ears, less what may touch a neighbour's: a cat comes to rest no nearer
/// another than this, across or up the screen, nor nearer a seat, where one may come to sit.
constexpr Vec2 RestingRoom{1.2f, 0.9f};
/// Where a cat that would rest against another looks for room, nearest first.
constexpr float NudgeDistances[] = {1.3f, 1.9f, 2.6f};
constexpr int NudgeDirections = 12;

bool IsWithinRestingRoom(Vec2 spot, Vec2 other) {
    // Both distances must be too small. A cat 1.0 across and 0.5 up is too near, but 1.0 across
    // and 1.0 up is clear, as 1.0 is not below 0.9.
    const Vec2 apart = glm::abs(spot - other);
    return apart.x < RestingRoom.x && apart.y < RestingRoom.y;
}

}  // namespace

bool CatBehaviorController::IsAgentOn() const {
    return _navMeshAgent && _navMeshAgent->IsEnabled();
}

void CatBehaviorController::MoveTo(Vec3 destination, float speed) {
    if (!IsAgentOn()) return;
    // A cat that still sits on a seat must have its agent driving again, or the new path would not
    // carry it along.
    ResumeDrivingPosition();
    _navMeshAgent->SetSpeed(std::max(0.1f, speed));
    _navMeshAgent->SetStopped(false);
    _navMeshAgent->SetAvoidancePriority(MovingAvoidancePriority);
    // A refusal while the agent is on the mesh does not come from where the cat stands, so a warp
    // would not help and the refusal is left at that.
    if (_navMeshAgent->SetDestination(destination) || _navMeshAgent->IsOnMesh()) return;
    // Something large was built on top of the cat, or it was dropped there.
    if (const auto ground = TrySampleNavMeshPosition(Object().Position())) {
        _navMeshAgent->Warp(*ground);
        _navMeshAgent->SetDestination(destination);
    }
}

void CatBehaviorController::StopMovement() {
    if (!IsAgentOn()) return;
    _navMeshAgent->SetStopped(true);
    // With a path left, a sitting cat would slide along it when a suspended town lets all its agents go.
    _navMeshAgent->ResetPath();
    _navMeshAgent->SetAvoidancePriority(StoppedAvoidancePriority);
}

void CatBehaviorController::SetNavigationAgentEnabled(bool isEnabled) {
    // Returns when nothing changes, so an agent that is already on is spared the warp and the new
    // priority below.
    if (!_navMeshAgent || IsAgentOn() == isEnabled) return;
    _navMeshAgent->SetStopped(true);
    _navMeshAgent->SetEnabled(isEnabled);
    if (!isEnabled) return;
    _navMeshAgent->SetDrivesPosition(true);
    // The object may have been carried about while the agent was off, so the agent goes to the
    // object and not the other way round.
    _navMeshAgent->Warp(Object().Position());
    _navMeshAgent->SetAvoidancePriority(0);
}

void CatBehaviorController::SetNavigationStopped(bool isStopped) {
    // Keeps the path, unlike StopMovement, so the cat can walk on from where it was held.
    if (IsAgentOn() && _navMeshAgent->IsOnMesh()) _navMeshAgent->SetStopped(isStopped);
}

void CatBehaviorController::SetAvoidancePriority(int priority) {
    if (_navMeshAgent) _navMeshAgent->SetAvoidancePriority(priority);
}

void CatBehaviorController::WarpToWorldPosition(Vec3 position) {
    Object().SetPosition(position);
    if (IsAgentOn()) _navMeshAgent->Warp(position);
    _facing.Reset();
}

void CatBehaviorController::ResumeDrivingPosition() {
    if (!IsAgentOn() || _navMeshAgent->DrivesPosition()) return;
    const Vec3 seat = Object().Position();
    // A seat can lie off the mesh. The agent warps to footing near it, or to the seat itself if
    // there is none, before it may drive, so it does not pull the cat to where it stood earlier.
    _navMeshAgent->Warp(TrySampleNavMeshPosition(seat).value_or(seat));
    _navMeshAgent->SetDrivesPosition(true);
}

float CatBehaviorController::CurrentMoveSpeed() const {
    return IsAgentOn() ? glm::length(_navMeshAgent->Velocity()) : 0;
}

bool CatBehaviorController::IsMovementStateActive() const {
    if (_state != CatFsmState::Interaction) return _state == CatFsmState::Move;
    const CatInteractionPhase phase = CurrentInteractionPhase();
    return phase == CatInteractionPhase::Preparing || phase == CatInteractionPhase::MovingToTarget;
}

bool CatBehaviorController::IsMovementEffectActive() const {
    return IsMovementStateActive() && CurrentMoveSpeed() >= _facing.MinDirectionSpeed();
}

bool CatBehaviorController::HasReachedDestination(float arrivalDistance) const {
    if (!IsAgentOn()) return false;
    if (arrivalDistance <= 0) arrivalDistance = _arrivalDistance;
    const float nearEnough = std::max(0.05f, arrivalDistance);
    const float distance = glm::distance(Object().Position(), _navMeshAgent->Destination());
    // The path may be gone at the end of a walk. Being near the destination then counts only if
    // that path was complete.
    if (!_navMeshAgent->HasPath()) {
        return distance <= nearEnough && _navMeshAgent->PathStatus() == NavPathStatus::Complete;
    }
    // The path's remaining length is not enough by itself. With an arrival distance of 0.2, a cat
    // with 0.15 left to walk has arrived if it is 0.35 away in a straight line, but not if it is
    // 0.5 away.
    return distance <= 2 * arrivalDistance && _navMeshAgent->RemainingDistance() <= nearEnough;
}

bool CatBehaviorController::ShouldRecoverFromMissingMovePath() const {
    return _state == CatFsmState::Move && IsAgentOn() && SecondsInState() >= MissingPathGraceSeconds &&
           !_navMeshAgent->HasPath() && !HasReachedDestination();
}

std::optional<Vec3> CatBehaviorController::TrySampleNavMeshPosition(Vec3 point) const {
    return FindFooting(point, _interactionSlotNavMeshSampleRadius);
}

// With a bias weight of 2, a random value of 0.25 becomes 0.5 by the first root and about 0.71 of
// the radius by the second. A weight of 1 would leave it at 0.5.
std::optional<Vec3> CatBehaviorController::RollDestination(float radius) const {
    Random& random = Random::Shared();
    // The root spreads the points evenly over the disc; a roamer's bias then pushes them outwards.
    const float share = std::pow(std::sqrt(random.Value()), 1 / std::max(0.1f, _profile.MoveFarBiasWeight));
    const float angle = random.Range(0.f, 2 * Pi);
    const Vec3 direction(std::cos(angle), std::sin(angle), 0);
    return Navigation::SamplePosition(Object().Position() + direction * radius * share, 1);
}

std::vector<Vec2> CatBehaviorController::CollectRestingPlaces(bool withDestinations) const {
    std::vector<Vec2> places;
    if (!_townRuntimeSet) return places;
    for (const Handle<TownCat>& other : _townRuntimeSet->ActiveCats()) {
        // The cat itself is left out, or it would always be in its own way, and so is one in the
        // hand, which has not settled anywhere.
        if (&other->Object() == &Object() || other->CurrentState() == CatFsmState::Dragging) continue;
        const Handle<NavAgent> agent = other->Object().GetComponent<NavAgent>();
        // One that walks by is gone again; where it is going counts only for those who are choosing their own way.
        if (!agent || !agent->IsEnabled() || !agent->HasPath() || agent->IsStopped()) {
            places.emplace_back(other->Object().Position());
        } else if (withDestinations) {
            places.emplace_back(agent->Destination());
        }
    }
    for (const auto& tileObject : _townRuntimeSet->GetAllTileObjects()) {
        for (int seat = 0; seat < tileObject->GetInteractionSlotCount(); ++seat) {
            if (const auto place = tileObject->TryGetSlotWorldPosition(seat)) places.emplace_back(*place);
        }
    }
    return places;
}

bool CatBehaviorController::IsFreeToRestAt(Vec3 spot, std::span<const Vec2> takenPlaces) const {
    // The gateway stays open, and a cat resting there would stand inside the gate's posts.
    if (_townTilemapSystem && _townTilemapSystem->IsKeptClear(_townTilemapSystem->WorldToCell(spot))) return false;
    // An empty list, as when there is no registry, leaves only the cells kept clear to refuse a
    // spot.
    return std::ranges::none_of(takenPlaces, [&](Vec2 place) { return IsWithinRestingRoom(Vec2(spot), place); });
}

std::optional<Vec3> CatBehaviorController::TryGetRandomNavMeshPosition(int minCells) const {
    if (!IsAgentOn()) return std::nullopt;
    const Vec3 start = Object().Position();
    const float strollRadius = std::max(0.5f, _randomMoveRadius);
    const std::vector<Vec2> taken = CollectRestingPlaces(true);

    if (minCells <= 0 || !_townTilemapSystem) {
        // A nearer goal would count as reached almost at once. An arrival distance of 0.2 asks for
        // more than 0.4, and one of 0.1 for more than 0.25.
        const float leastTravel = std::max(0.25f, 2 * _arrivalDistance);
        for (int attempt = 0; attempt < StrollAttempts; ++attempt) {
            const auto spot = RollDestination(strollRadius);
            if (spot && glm::distance(*spot, start) > leastTravel && IsFreeToRestAt(*spot, taken)) return spot;
        }
        return std::nullopt;
    }

    const TownTilemapSystem& land = *_townTilemapSystem;
    const float cells = static_cast<float>(minCells);
    const float cellLength = std::max({0.01f, glm::length(land.XStep()), glm::length(land.YStep())});
    const Vec2 startCell(land.WorldToCell(start));
    for (int attempt = 0; attempt < FarRunAttempts; ++attempt) {
        // For 6 cells of length 1 the radius is at least 6.5, because a smaller disc would hold
        // hardly any point that is far enough.
        const auto spot = RollDestination(std::max(strollRadius, cells * cellLength + 0.5f));
        // Measured in cells after the point has been moved on to the mesh, since that shift can
        // bring it closer again.
        if (spot && glm::distance(Vec2(land.WorldToCell(*spot)), startCell) >= cells && IsFreeToRestAt(*spot, taken)) {
            return spot;
        }
    }
    return std::nullopt;
}

bool CatBehaviorController::TryNudgeOn() {
    if (!IsAgentOn()) return false;
    const Vec3 here = Object().Position();
    // Only cats at rest and seats can make this one move; where others are heading matters just
    // for the new spot. False means either that it lies clear already or that no room was found.
    if (IsFreeToRestAt(here, CollectRestingPlaces(false))) return false;
    const std::vector<Vec2> taken = CollectRestingPlaces(true);
    const float turn = Random::Shared().Range(0.f, 2 * Pi);
    for (const float distance : NudgeDistances) {
        // Twelve steps of 30 degrees from a random start, with the whole ring tried before the
        // next distance, so the cat goes no further than it must.
        for (int step = 0; step < NudgeDirections; ++step) {
            const float angle = turn + 2 * Pi * static_cast<float>(step) / NudgeDirections;
            const Vec3 wanted = here + Vec3(std::cos(angle), std::sin(angle), 0) * distance;
            // The small radius keeps the spot close to the wanted point; a wide one could bring it
            // back beside the neighbour.
            const auto spot = Navigation::SamplePosition(wanted, 0.3f);
            if (!spot || !IsFreeToRestAt(*spot, taken)) continue;
            Trace("Nudging on to rest clear of the others");
            _actionId = CatActionId::Move;
            _stateSpeed = _walkSpeed;
            ChangeState(CatFsmState::Move);
            MoveTo(*spot, _stateSpeed);
            return true;
        }
    }
    return false;
}

void CatBehaviorController::UpdateMoveAnimation() {
    if (!IsMovementStateActive()) return;
    const float speed = CurrentMoveSpeed();
    if (speed < 0.01f) return;
    // Walk or run follows the intended speed, so a runner that slows at a corner keeps its running
    // clip. The real speed only paces the paws.
    const float intendedSpeed = _state == CatFsmState::Move ? _stateSpeed : _interactionMoveSpeed;
    ApplyStableMoveAnimation(_navMeshAgent->Velocity(), speed, intendedSpeed > CatFsmRules::WalkRunSpeedThreshold);
}

void CatBehaviorController::UpdateExternalMoveAnimation(Vec2 delta, float speed, bool isRunning) {
    // Only its direction counts: at a high frame rate a walk's step would be lost in the dead zone.
    if (glm::dot(delta, delta) > 0.000001f) ApplyStableMoveAnimation(Normalized(delta), speed, isRunning);
}

void CatBehaviorController::ApplyStableMoveAnimation(Vec2 movement, float speed, bool isRunning) {
    // When Follow returns false, the flip and the clip stay as they were.
    if (!_facing.Follow(movement, speed, Time::Now(), Time::Delta())) return;
    _animationController->SetFlipX(_facing.IsFlipped());
    _animationController->PlayMove(isRunning, _facing.IsFacingBack(), std::max(0.1f, speed));
}

void CatBehaviorController::PlayExternalIdleAnimation() {
    _animationController->PlayIdle(IdleAnimationType::Stand);
}

}  // namespace qm
