#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "core/ScopeGuard.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Routine.h"
#include "engine/templates/Template.h"

namespace qm {

class Camera;
class Canvas;

/// Floats short-lived pieces over cats and objects, on the town's world canvas (100 units to a world unit). A piece is
/// known by a handle, which is never used twice; its object goes back to a pool.
class TownWorldUiSystem final : public Component {
public:
    static constexpr int NoHandle = -1;
    static constexpr size_t MaxPooledInstancesPerPrefab = 32;

    struct SpawnedUiInstance {
        TemplateRef SourcePrefab;
        Handle<SceneObject> Instance;
        Handle<SceneObject> FollowTarget;
        Vec2 WorldOffset;
        Routine AutoDespawnRoutine;
        /// Where it stands without a target to follow.
        Vec2 Home{0};
        /// Rises over the town's bubbles rather than lie under one, as a cat's thought does.
        bool KeepsClearOfBubbles = false;
    };

    static Handle<TownWorldUiSystem> FindOrCreateInstance();

    // A piece follows its target; without one it stays at the position. These three go by themselves.
    int PlayCatThinking(ObjectRef followTarget, Vec2 worldPosition, SpriteRef sprite, bool showFacilityImage);
    int PlayHappinessChange(ObjectRef followTarget, Vec2 worldPosition, bool isGain);
    int PlayCatPoopReaction(ObjectRef followTarget, Vec2 worldPosition);
    /// Stays until it is despawned.
    int ShowTileObjectName(Vec2 worldPosition, int tileObjectId);
    void SetTileObjectNameVisible(int handle, bool isVisible);
    /// With a lifetime of 0 it stays until it is despawned.
    int PlayTransientWorldUi(const TemplateRef& prefab, ObjectRef followTarget, Vec2 worldPosition, Vec2 worldOffset,
                             Seconds lifeTime);

    bool Despawn(int handle);
    void DespawnAll();
    /// Null unless it is live.
    const SpawnedUiInstance* TryGetSpawnedUi(int handle) const;

    /// The parent of the pieces and of the bubbles. What is beneath it is seen and touched through `WorldCamera`.
    Handle<SceneObject> WorldSpawnRoot() const { return _worldSpawnRoot; }
    Handle<Camera> WorldCamera() const;
    /// The scale of a bubble, so that on screen it is never larger than seen from `_bubbleFullSizeOrthoSize` nor
    /// smaller than seen from `_bubbleSmallestOrthoSize`: close up it stays readable without covering what is framed.
    float BubbleScale() const;
    bool IsWorldCanvasVisible() const;
    void SetWorldCanvasVisible(bool isVisible);
    /// Hides the loaded town's world canvas, names and bubbles, until the guard goes; an empty guard where no town is
    /// loaded.
    static ScopeGuard HideLoadedWorldCanvas();

private:
    void Bind(Fields& fields) override;
    /// Gives the bubbles beneath it a `WorldBubbleSpacing`.
    void Awake() override;
    void OnDestroy() override { _spawnedUiByHandle.clear(); }
    void LateUpdate() override;
    void RiseOverBubbles(SceneObject& piece) const;
    /// After whatever moves the cats.
    int ExecutionOrder() const override { return 100; }

    int SpawnUi(std::string_view uiId, const TemplateRef& prefab, ObjectRef followTarget, Vec2 worldPosition,
                Vec2 worldOffset = Vec2(0));
    /// A piece that lacks the view is reported and despawned.
    template <class View>
    Handle<View> ViewOf(int handle, std::string_view complaint);
    Routine AutoDespawnAfterDelay(int handle, Seconds delay);
    Handle<SceneObject> AcquireInstance(const TemplateRef& prefab);
    void ReleaseInstance(const TemplateRef& prefab, SceneObject& instance);

    Handle<Canvas> _worldCanvas;
    Handle<SceneObject> _worldSpawnRoot;
    Handle<SceneObject> _poolRoot;
    TemplateRef _catThinkingPrefab;
    TemplateRef _happinessChangePrefab;
    TemplateRef _tileObjectNamePrefab;
    TemplateRef _catPoopReactionPrefab;
    float _catThinkingHorizontalOffset = 0.15f;
    float _catThinkingHeightOffset = 1.55f;
    /// Seen from closer than this, a thought keeps the size on screen that it has here.
    float _fullSizeOrthoSize = 5;
    float _bubbleFullSizeOrthoSize = 6.5f;
    float _bubbleSmallestOrthoSize = 11;

    struct Pool {
        std::vector<Handle<SceneObject>> Instances;
        /// The opacity that the template gives its root.
        float Alpha = 1;
    };
    std::map<int, SpawnedUiInstance> _spawnedUiByHandle;
    std::map<TemplateRef, Pool> _poolByPrefab;
    int _nextHandle = 1;
};

}  // namespace qm
