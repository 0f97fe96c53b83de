/*
 * Supplies the ground that arrivals and farewells share: gate positions, scripted walks with
 * fading, the switch between town life and scripted control, and guards that hide or lock the
 * interface. Positions are counted in tiles from _entryTile and turned into world coordinates by
 * the tilemap. A scripted cat must first go through TakeOutOfTownLife, so that its own behavior
 * and navigation do not compete with the tween, and one that stays goes back through
 * ReturnToTownLife. While enabled, the component is registered as the ICatAcquisitionFlow service,
 * and disabling it stops its routines and ends an arrival.
 */
#include "town/cats/flows/CatAcquisitionFarewellSystem.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tween.h"
#include "framework/core/SceneServices.h"
#include "town/bubbles/WorldBubble.h"
#include "town/camera/TownCameraController.h"
#include "town/cats/behavior/CatAnimationController.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/life/CatLifecycleSystem.h"
#include "town/input/TownPointerInputRouter.h"
#include "town/land/TownTilemapSystem.h"
#include "town/registry/TownRuntimeSet.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "ui/stack/UIManager.h"

namespace qm {

QM_COMPONENT(CatAcquisitionFarewellSystem);

namespace {

// In world units. Shorter movements count as standing still, which also avoids taking a walking
// direction from a vector of almost no length.
constexpr float LeastStep = 0.001f;

// A reference that is already set is kept, so the scene is searched only for empty ones. It may
// still be empty afterwards, which is why users of these handles test them.
template <class T>
void FindIfMissing(Handle<T>& reference) {
    if (!reference) reference = Scenes::FindComponent<T>();
}

// Covers the skeletons and the loose sprites, including inactive children, so that a part switched
// on later does not appear with an old alpha. Color channels other than alpha are kept.
void ApplyAlpha(const CatBehaviorController& cat, float alpha) {
    for (const auto& body : cat.Object().GetComponentsInChildren<SkeletonAnimation>(Inactive::Include)) {
        if (Skeleton* skeleton = body->Skeleton()) skeleton->SetColor(skeleton->Color().WithAlpha(alpha));
    }
    for (const auto& mark : cat.Object().GetComponentsInChildren<SpriteRenderer>(Inactive::Include)) {
        mark->SetColor(mark->Color().WithAlpha(alpha));
    }
}

void StandAt(CatBehaviorController& cat, Vec3 position) {
    cat.WarpToWorldPosition(position);
    if (const auto animation = cat.Animation()) animation->PlayIdle(IdleAnimationType::Stand);
}

}  // namespace

void CatAcquisitionFarewellSystem::Bind(Fields& fields) {
    fields.Value("_entryTile", _entryTile);
    fields.Value("_entryInsideNavOffset", _entryInsideNavOffset);
    fields.Value("_outsideDirectionCellOffset", _outsideDirectionCellOffset);
    fields.Value("_outsideSpawnDistanceCells", _outsideSpawnDistanceCells);
    fields.Value("_outsideWaitDistanceCells", _outsideWaitDistanceCells);
    fields.Value("_outsideMoveSpeed", _outsideMoveSpeed);
    fields.Value("_insideMoveSpeed", _insideMoveSpeed);
    fields.Value("_fadeInDurationSeconds", _fadeInDurationSeconds);
    fields.Value("_fadeOutDurationSeconds", _fadeOutDurationSeconds);
    fields.Value("_insideArrivalDistance", _insideArrivalDistance);
    fields.Value("_insideMoveTimeoutSeconds", _insideMoveTimeoutSeconds);
    fields.Value("_outsideSortingOrder", _outsideSortingOrder);
    fields.Value("_enableDebugLog", _enableDebugLog);
}

void CatAcquisitionFarewellSystem::Awake() {
    FindIfMissing(_catLifecycleSystem);
    FindIfMissing(_townTilemapSystem);
    FindIfMissing(_townCameraController);
    FindIfMissing(_townPointerInputRouter);
    FindIfMissing(_townRuntimeSet);
}

void CatAcquisitionFarewellSystem::OnEnable() {
    SceneServices::Register<ICatAcquisitionFlow>(this);
}

// The service is withdrawn before anything is stopped, so nobody can look up the flow while it
// shuts down. An arrival keeps its guards in members rather than in a routine, hence the separate
// EndArrival.
void CatAcquisitionFarewellSystem::OnDisable() {
    SceneServices::Unregister<ICatAcquisitionFlow>(this);
    StopAllRoutines();
    EndArrival();
}

// Without a tilemap every offset gives this object's own position, so all gate points fall
// together and walks between them have no length.
Vec3 CatAcquisitionFarewellSystem::CellCenter(Vec3Int offsetFromGate) const {
    if (!_townTilemapSystem) return Object().Position();
    return _townTilemapSystem->GetCellCenterWorld(_entryTile + offsetFromGate);
}

// Clamping each axis to -1..1 makes the distance come from cells alone: an offset of (3, -5) with
// 2 cells gives (2, -2) from the gate. A zero offset falls back to (0, -1), and fewer than 1 cell
// counts as 1, so the result is never the gate tile itself.
Vec3 CatAcquisitionFarewellSystem::OutsidePosition(int cells) const {
    Vec3Int direction(std::clamp(_outsideDirectionCellOffset.x, -1, 1),
                      std::clamp(_outsideDirectionCellOffset.y, -1, 1), 0);
    if (direction == Vec3Int(0)) direction.y = -1;
    return CellCenter(direction * std::max(cells, 1));
}

// Moves in a straight line and returns with the cat standing exactly on the destination, whether
// it arrived, timed out or lost its tween. The cat may vanish during any wait, so the handle is
// tested on each turn and again after the loop.
Task<> CatAcquisitionFarewellSystem::MoveWithTween(Cat cat, Walk walk) {
    if (!cat) co_return;
    // An older tween on the same object would pull the cat towards its own target.
    Tween::KillAll(cat->Object());
    if (walk.IsOutside) {
        cat->OverrideSortingOrder(_outsideSortingOrder);
    } else {
        cat->RestoreSortingOrder();
    }
    const Vec2 destination = walk.Destination;
    Vec2 previous = cat->Object().Position();
    const float distance = glm::distance(previous, destination);
    if (distance > LeastStep) {
        // Starts the walking animation before the first frame, when no movement has yet been
        // measured. In the loop the direction and speed come from the real step between frames.
        cat->UpdateExternalMoveAnimation(destination - previous, std::max(walk.Speed, 0.1f), false);
        // A distance of 2.4 at speed 1.2 takes 2 seconds and times out after 4. A distance of 0.03
        // would take 0.025 seconds, so it is raised to 0.05, with the least timeout of 1 second.
        const float duration = std::max(distance / std::max(walk.Speed, 0.01f), 0.05f);
        const float timeout = walk.TimeoutSeconds > 0 ? walk.TimeoutSeconds : std::max(1.f, 2 * duration);
        const double start = Time::Now();
        const Tween move = Tween::Move(cat, destination, duration).SetEase(Easing::Linear);
        while (cat) {
            const Vec2 position = cat->Object().Position();
            if (const float step = glm::distance(previous, position); step > LeastStep)
                cat->UpdateExternalMoveAnimation(position - previous, step / std::max(Time::Delta(), 0.0001f), false);
            const auto elapsed = static_cast<float>(Time::Now() - start);
            if (walk.Fading != Fade::None) ApplyAlpha(*cat, AlphaAfter(walk.Fading, elapsed));
            const bool hasArrived = glm::distance(position, destination) <= std::max(walk.ArrivalDistance, 0.01f);
            if (hasArrived || elapsed >= timeout || !move) break;
            previous = position;
            co_await NextFrame();
        }
        move.Kill();
    }
    if (!cat) co_return;
    StandAt(*cat, walk.Destination);
    // Sets the final alpha outright, because the walk may be shorter than the fade or may have
    // been skipped as too short to move.
    if (walk.Fading != Fade::None) ApplyAlpha(*cat, walk.Fading == Fade::In ? 1 : 0);
}

float CatAcquisitionFarewellSystem::AlphaAfter(Fade fading, float seconds) const {
    const float duration = fading == Fade::In ? _fadeInDurationSeconds : _fadeOutDurationSeconds;
    const float progress = duration > 0 ? std::min(seconds / duration, 1.f) : 1;
    return fading == Fade::In ? progress : 1 - progress;
}

// Behavior is switched off before navigation, so it cannot ask for a path in between, and both are
// off before the warp. Alpha is reset in case an earlier fade left the cat transparent.
void CatAcquisitionFarewellSystem::TakeOutOfTownLife(CatBehaviorController& cat, Vec3 position) {
    cat.SetAutonomousBehaviorEnabled(false);
    cat.SetNavigationAgentEnabled(false);
    StandAt(cat, position);
    ApplyAlpha(cat, 1);
}

// Navigation comes back before behavior, which may want to move at once. The cat is put on the
// tile inside the gate rather than on the gate itself.
void CatAcquisitionFarewellSystem::ReturnToTownLife(const Cat& cat) const {
    if (!cat) return;
    cat->RestoreSortingOrder();
    cat->SetNavigationAgentEnabled(true);
    cat->SetAutonomousBehaviorEnabled(true);
    StandAt(*cat, GetEntryInsideNavWorldPosition());
}

std::shared_ptr<CatSaveRecord> CatAcquisitionFarewellSystem::TryGetOwnedCatSaveData(const std::string& catInstanceId) {
    return CatSpawnLogic::TryFindOwnedCatByInstanceId(catInstanceId);
}

// An empty guard is returned when the hiding call reports false, so only a successful hide is
// undone. On release the window is shown only if it is still in the stack.
ScopeGuard CatAcquisitionFarewellSystem::HideMainWindow() {
    if (!UIManager::HasInstance()) return {};
    const auto ui = UIManager::Instance();
    if (!ui->SetWindowVisibleForCinematic(WindowIds::Main, false)) return {};
    return ScopeGuard([ui] {
        if (ui && ui->IsWindowInStack(WindowIds::Main)) ui->SetWindowVisibleForCinematic(WindowIds::Main, true);
    });
}

// One lambda does both directions, so whatever is locked here is also unlocked. It holds its own
// copy of the router handle and tests it each time, as the router may go before the guard does.
ScopeGuard CatAcquisitionFarewellSystem::LockTownPointer() const {
    const auto lock = [this, router = _townPointerInputRouter](bool isLocked) {
        if (router) router->SetExternalInputLocked(isLocked);
        WorldBubbleBase::SetAllBubblesVisible(this, !isLocked);
    };
    lock(true);
    return ScopeGuard([lock] { lock(false); });
}

}  // namespace qm
