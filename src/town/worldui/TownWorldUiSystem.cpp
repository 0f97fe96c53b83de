/*
 * Puts pieces of UI into the town's world canvas and takes them out again. A spawn borrows an
 * object from the pool of its template, places it, and files it under a new handle; `LateUpdate`
 * then moves the filed pieces, and `Despawn` removes the record and gives the object back. The
 * icon views end their own pieces by calling `Despawn` with the handle when their animation
 * completes. The handle map is the one record of what is live, so anything that ends a piece goes
 * through it.
 */
#include "town/worldui/TownWorldUiSystem.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/UIRect.h"
#include "engine/render/view/Camera.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tween.h"
#include "town/bubbles/WorldBubble.h"
#include "town/scene/TownSimulationGate.h"
#include "town/visuals/TileObjectNameLabelView.h"
#include "town/worldui/HudCover.h"
#include "town/worldui/WorldIconViews.h"

namespace qm {

QM_COMPONENT(TownWorldUiSystem);

Handle<TownWorldUiSystem> TownWorldUiSystem::FindOrCreateInstance() {
    const auto existing = Scenes::FindComponent<TownWorldUiSystem>();
    return existing ? existing : Template::Load("Town/Systems/WorldUi")->Instantiate<TownWorldUiSystem>();
}

void TownWorldUiSystem::Bind(Fields& fields) {
    fields.Required("_worldCanvas", _worldCanvas);
    fields.Required("_worldSpawnRoot", _worldSpawnRoot);
    fields.Required("_poolRoot", _poolRoot);
    fields.Value("_catThinkingPrefab", _catThinkingPrefab);
    fields.Value("_happinessChangePrefab", _happinessChangePrefab);
    fields.Value("_tileObjectNamePrefab", _tileObjectNamePrefab);
    fields.Value("_catPoopReactionPrefab", _catPoopReactionPrefab);
    fields.Value("_catThinkingHorizontalOffset", _catThinkingHorizontalOffset);
    fields.Value("_catThinkingHeightOffset", _catThinkingHeightOffset);
    fields.Value("_fullSizeOrthoSize", _fullSizeOrthoSize);
    fields.Value("_bubbleFullSizeOrthoSize", _bubbleFullSizeOrthoSize);
    fields.Value("_bubbleSmallestOrthoSize", _bubbleSmallestOrthoSize);
}

void TownWorldUiSystem::Awake() {
    Object().GetOrAddComponent<WorldBubbleSpacing>();
}

Handle<Camera> TownWorldUiSystem::WorldCamera() const {
    return _worldCanvas->EventCamera();
}

// With full size at 6.5 and smallest at 11, a camera size of 3.25 gives 0.5, 8 gives 1 and 22
// gives 2. Between the two limits the scale is 1 and the bubble shrinks on screen as the view
// widens. Without a camera, or with a full size of 0 or less, neither limit applies.
float TownWorldUiSystem::BubbleScale() const {
    const auto camera = WorldCamera();
    if (!camera || _bubbleFullSizeOrthoSize <= 0) return 1;
    // Its size on screen goes with this scale over the camera's size.
    const float orthoSize = camera->OrthographicSize();
    const float scale = std::min(1.f, orthoSize / _bubbleFullSizeOrthoSize);
    return _bubbleSmallestOrthoSize > 0 ? std::max(scale, orthoSize / _bubbleSmallestOrthoSize) : scale;
}

bool TownWorldUiSystem::IsWorldCanvasVisible() const {
    return _worldCanvas->IsEnabled();
}

void TownWorldUiSystem::SetWorldCanvasVisible(bool isVisible) {
    _worldCanvas->SetEnabled(isVisible);
}

ScopeGuard TownWorldUiSystem::HideLoadedWorldCanvas() {
    const auto worldUi = Scenes::FindComponent<TownWorldUiSystem>();
    if (!worldUi) return {};
    // The earlier state is restored rather than plain visibility, so a canvas that was already
    // hidden stays hidden. Nested guards therefore have to go in reverse order: the inner one
    // restores hidden, the outer one visible.
    const bool wasVisible = worldUi->IsWorldCanvasVisible();
    worldUi->SetWorldCanvasVisible(false);
    return ScopeGuard([worldUi, wasVisible] {
        // The town may be unloaded while the guard is held, so the handle is tested again.
        if (worldUi) worldUi->SetWorldCanvasVisible(wasVisible);
    });
}

// Null comes back in two cases: nothing was spawned, which `SpawnUi` has reported where the
// template was lacking, or the object has no such view. In the first case `Despawn` finds no
// record and does nothing.
template <class View>
Handle<View> TownWorldUiSystem::ViewOf(int handle, std::string_view complaint) {
    const SpawnedUiInstance* piece = TryGetSpawnedUi(handle);
    const Handle<View> view = piece ? piece->Instance->GetComponent<View>() : nullptr;
    if (piece && !view) Log::Error("[TownWorldUiSystem] {}", complaint);
    if (!view) Despawn(handle);
    return view;
}

int TownWorldUiSystem::PlayCatThinking(ObjectRef followTarget, Vec2 worldPosition, SpriteRef sprite,
                                       bool showFacilityImage) {
    const int handle = SpawnUi("cat_thinking", _catThinkingPrefab, followTarget, worldPosition,
                               {_catThinkingHorizontalOffset, _catThinkingHeightOffset});
    const auto view = ViewOf<CatThinkingIconView>(
        handle, "'cat_thinking' 프리팹에 CatThinkingIconView가 없습니다. 생각풍선 연출 불가.");
    if (!view) return NoHandle;
    // `ViewOf` has just found this handle, so the lookup reaches the existing record and does not
    // add an empty one.
    _spawnedUiByHandle[handle].KeepsClearOfBubbles = true;
    // Zoomed right in, as after a toy game, a full-sized thought would reach the card with the cat's name.
    const auto camera = WorldCamera();
    // At a full size of 5, a camera size of 2.5 gives 0.5, and 5 or more gives 1. It is worked out
    // once, so zooming while the thought is up does not change its scale.
    const float sizeFactor =
        camera && _fullSizeOrthoSize > 0 ? std::min(1.f, camera->OrthographicSize() / _fullSizeOrthoSize) : 1.f;
    // The callback holds the handle and not the object. If the piece has already gone, `Despawn`
    // finds nothing, even when the pooled object is by then in use under another handle.
    view->Play(sprite, showFacilityImage, sizeFactor, [this, handle] { Despawn(handle); });
    return handle;
}

int TownWorldUiSystem::PlayHappinessChange(ObjectRef followTarget, Vec2 worldPosition, bool isGain) {
    const int handle = SpawnUi("happiness_change", _happinessChangePrefab, followTarget, worldPosition);
    const auto view = ViewOf<HappinessChangeIconView>(
        handle, "'happiness_change' 프리팹에 HappinessChangeIconView가 없습니다. 행복도 변화 아이콘 연출 불가.");
    if (!view) return NoHandle;
    view->Play(isGain, [this, handle] { Despawn(handle); });
    return handle;
}

int TownWorldUiSystem::PlayCatPoopReaction(ObjectRef followTarget, Vec2 worldPosition) {
    const int handle = SpawnUi("cat_poop_reaction", _catPoopReactionPrefab, followTarget, worldPosition);
    const auto view = ViewOf<CatPoopReactionIconView>(
        handle, "'cat_poop_reaction' 프리팹에 CatPoopReactionIconView가 없습니다. 불쾌 이모지 연출 불가.");
    if (!view) return NoHandle;
    view->Play([this, handle] { Despawn(handle); });
    return handle;
}

int TownWorldUiSystem::ShowTileObjectName(Vec2 worldPosition, int tileObjectId) {
    const int handle = SpawnUi("tile_object_name", _tileObjectNamePrefab, nullptr, worldPosition);
    const auto view = ViewOf<TileObjectNameLabelView>(
        handle, "'tile_object_name' 프리팹에 TileObjectNameLabelView가 없습니다. 타일오브젝트 이름 표시 불가.");
    if (!view) return NoHandle;
    view->Bind(tileObjectId);
    // It may have been hidden when it went into the pool.
    view->SetVisible(true);
    return handle;
}

void TownWorldUiSystem::SetTileObjectNameVisible(int handle, bool isVisible) {
    const SpawnedUiInstance* piece = TryGetSpawnedUi(handle);
    if (!piece) return;
    if (const auto view = piece->Instance->GetComponent<TileObjectNameLabelView>()) view->SetVisible(isVisible);
}

// A missing template is reported here, and `PlayTransientWorldUi` then turns it into `NoHandle`.
// The lifetime of 0 sets no timer: the view's callback or the caller ends the piece.
int TownWorldUiSystem::SpawnUi(std::string_view uiId, const TemplateRef& prefab, ObjectRef followTarget,
                               Vec2 worldPosition, Vec2 worldOffset) {
    if (!prefab) {
        Log::Error("[TownWorldUiSystem] '{}' 프리팹이 없어 월드 UI를 생성하지 못했습니다. 프리팹 할당을 확인하세요.",
                   uiId);
    }
    return PlayTransientWorldUi(prefab, followTarget, worldPosition, worldOffset, 0);
}

int TownWorldUiSystem::PlayTransientWorldUi(const TemplateRef& prefab, ObjectRef followTarget, Vec2 worldPosition,
                                            Vec2 worldOffset, Seconds lifeTime) {
    const auto instance = prefab ? AcquireInstance(prefab) : nullptr;
    if (!instance) return NoHandle;
    // A pooled object keeps the pose of its last use, and a thought ends at scale 0. Scale,
    // rotation and position are set before it is activated, so it does not appear in its old
    // state.
    instance->SetLocalScale(1);
    instance->SetLocalRotation(0);
    instance->SetPosition((followTarget.Get() ? Vec2(followTarget.Get()->Position()) : worldPosition) + worldOffset);
    instance->SetActive(true);

    const int handle = _nextHandle++;
    const Routine timer = lifeTime > 0 ? AutoDespawnAfterDelay(handle, lifeTime) : Routine();
    // `Home` already includes the offset, while a followed position has it added each frame. For a
    // spawn at (2, 1) with an offset of (0.15, 1.55), `Home` is (2.15, 2.55).
    _spawnedUiByHandle[handle] = {prefab,      instance, followTarget.Get(),
                                  worldOffset, timer,    worldPosition + worldOffset};
    return handle;
}

Routine TownWorldUiSystem::AutoDespawnAfterDelay(int handle, Seconds delay) {
    co_await Delay(delay);
    Despawn(handle);
}

// A record whose object has been destroyed counts as not live, though it stays in the map until
// `LateUpdate` sweeps it out or it is despawned.
const TownWorldUiSystem::SpawnedUiInstance* TownWorldUiSystem::TryGetSpawnedUi(int handle) const {
    const auto found = _spawnedUiByHandle.find(handle);
    return found != _spawnedUiByHandle.end() && found->second.Instance ? &found->second : nullptr;
}

bool TownWorldUiSystem::Despawn(int handle) {
    // The record leaves the map before the object is released, so a second call for the same
    // handle returns false and cannot pool the object twice. The extracted node keeps `piece`
    // valid to the end of the method.
    const auto removed = _spawnedUiByHandle.extract(handle);
    if (!removed) return false;
    const SpawnedUiInstance& piece = removed.mapped();
    piece.AutoDespawnRoutine.Stop();
    if (piece.Instance) ReleaseInstance(piece.SourcePrefab, *piece.Instance);
    return true;
}

// Takes the first record afresh each time, because `Despawn` erases from the map and would
// invalidate an iterator held across the call.
void TownWorldUiSystem::DespawnAll() {
    while (!_spawnedUiByHandle.empty()) Despawn(_spawnedUiByHandle.begin()->first);
}

void TownWorldUiSystem::LateUpdate() {
    if (TownSimulationGate::IsSuspended()) return;
    // The loop below uses `Instance` without a test, so records of destroyed objects have to go
    // first.
    std::erase_if(_spawnedUiByHandle, [](const auto& entry) { return !entry.second.Instance; });
    for (const auto& [handle, piece] : _spawnedUiByHandle) {
        // A piece with neither a target nor the need to rise keeps the position it has.
        if (!piece.FollowTarget && !piece.KeepsClearOfBubbles) continue;
        // Starting each frame from the unlifted position undoes the last frame's rise. Without
        // this a thought would climb on from where it was and not come down once the bubble had
        // gone.
        piece.Instance->SetPosition(piece.FollowTarget ? Vec2(piece.FollowTarget->Position()) + piece.WorldOffset
                                                       : piece.Home);
        if (piece.KeepsClearOfBubbles) RiseOverBubbles(*piece.Instance);
    }
}

void TownWorldUiSystem::RiseOverBubbles(SceneObject& piece) const {
    // A land's price or a place's bubble keeps its spot; a thought that would lie under one rises over it, by steps of
    // a quarter of its height, so far as twice its height.
    const auto drawn = [&piece] {
        // The area covers the enabled graphics only, joined into one rectangle on screen. With
        // none there is no area, and the piece is not lifted.
        std::optional<Rect> bounds;
        for (const auto& graphic : piece.GetComponentsInChildren<Graphic>()) {
            if (!graphic->IsActiveAndEnabled()) continue;
            const Rect rect = graphic->Rect().ScreenBounds();
            bounds = bounds ? bounds->Union(rect) : rect;
        }
        return bounds;
    };
    std::optional<Rect> bounds = drawn();
    if (!bounds || bounds->IsEmpty()) return;
    const Handle<Camera> camera = WorldCamera();
    if (!camera) return;
    // Measured in screen units: a thought 80 high moves by 20 at a time, at most 160 in all. After
    // eight steps it stays there even if it still overlaps.
    const float step = bounds->Height() / 4;
    for (int lifts = 0; lifts < 8 && HudCover::OverlapsBubble(*bounds); ++lifts) {
        const Vec2 foot = camera->WorldToScreenPoint(Vec2(piece.Position()));
        // The lift is made on screen and converted back to the world, so it matches the bounds
        // tested; the depth is kept. The bounds are shifted by the same step instead of being
        // measured again.
        piece.SetPosition(Vec3(camera->ScreenToWorldPoint(foot + Vec2(0, step)), piece.Position().z));
        bounds = Rect{bounds->Min + Vec2(0, step), bounds->Max + Vec2(0, step)};
    }
}

Handle<SceneObject> TownWorldUiSystem::AcquireInstance(const TemplateRef& prefab) {
    // The callback below writes through this reference. Entries of a `std::map` stay in place, so
    // it holds while the object is made.
    Pool& pool = _poolByPrefab[prefab];
    std::erase_if(pool.Instances, [](const auto& pooled) { return !pooled; });
    if (pool.Instances.empty()) {
        // The opacity is noted as the object is made, before a view can fade it. Reuse restores
        // this value, as a `RisingIconView` ends its fade at 0.
        return prefab->Instantiate(_worldSpawnRoot, [&pool](SceneObject& made) {
            if (const auto group = made.GetComponent<CanvasGroup>()) pool.Alpha = group->Alpha();
        });
    }
    const auto instance = pool.Instances.back();
    pool.Instances.pop_back();
    instance->SetParent(_worldSpawnRoot);
    if (const auto group = instance->GetComponent<CanvasGroup>()) group->SetAlpha(pool.Alpha);
    return instance;
}

void TownWorldUiSystem::ReleaseInstance(const TemplateRef& prefab, SceneObject& instance) {
    // Tweens are killed for the object and for its group, since a fade is aimed at the group. One
    // left running would go on changing an object that waits in the pool or serves another piece.
    Tween::KillAll(instance);
    if (const auto group = instance.GetComponent<CanvasGroup>()) Tween::KillAll(group);
    instance.SetActive(false);

    auto& pooled = _poolByPrefab[prefab].Instances;
    // With 32 objects already waiting, this one is destroyed, so a burst of pieces does not leave
    // a larger pool behind.
    if (pooled.size() >= MaxPooledInstancesPerPrefab) return instance.Destroy();
    instance.SetParent(_poolRoot);
    pooled.emplace_back(&instance);
}

}  // namespace qm
