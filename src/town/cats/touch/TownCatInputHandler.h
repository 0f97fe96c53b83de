/*
 * Joins two roles in one component: input calls that report where the finger is, and commands that
 * name a cat by its instance id. The method bodies are spread over several source files by topic,
 * named above each private group, and share the fields at the end. Carrying needs its calls in
 * order: pointer down, begin, any number of updates, then end or reset.
 */
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/gamedata/rows/TileObjectData.h"
#include "engine/scene/Component.h"
#include "engine/templates/Template.h"
#include "town/cats/CatTarget.h"
#include "town/cats/ITownCatCommands.h"
#include "town/input/TownInputHandlers.h"

namespace qm {

// Declared only, since this header holds them through handles and references; a source file that
// calls into one includes its header.
class CatBehaviorController;
class CatFocusWindow;
class CatLifecycleSystem;
class TileObjectBehaviorController;
class TownPlacementSystem;
class TownRuntimeSet;

/// The player's hand among the cats: a tap focuses one, holding it picks it up, and a tap elsewhere calls those nearby.
class TownCatInputHandler final : public Component, public ITownCatInput, public ITownCatCommands {
public:
    // Its clips stand in for a cat that has none of its own.
    static constexpr int DefaultCatSelectSoundIndex = 1000;
    // Variants are numbered from 0, so 0 to 9 are tried. A higher limit means more load attempts
    // the first time an index is used.
    static constexpr int MaxCatSelectSoundVariantCount = 10;

    // Focus.
    bool TryHandleCatTap(Vec3 worldPosition, Handle<TownCameraController> camera) override;
    // Takes the id by value because a coroutine can outlive the string its caller passed.
    Task<> FocusOwnedCatAsync(std::string catInstanceId) override;
    /// False while the puzzle or an adoption has the camera.
    bool TryClearFocus(Handle<TownCameraController> camera) override;
    /// Empty when there is none.
    const std::string& FocusedCatInstanceId() const { return _focusedCatInstanceId; }

    // Carrying.
    bool TryBeginCatPointerDown(Vec3 worldPosition) override;
    // Needs a cat found by `TryBeginCatPointerDown`; without one it only resets. The camera may be
    // empty.
    void BeginCatDrag(Vec3 worldPosition, Handle<TownCameraController> camera) override;
    // Stays false while a cat is pressed but not yet lifted.
    bool IsCatDragActive() const override { return _isCatDragActive; }
    // Ignored until `BeginCatDrag` has lifted a cat.
    void UpdateCatDrag(Vec3 worldPosition) override;
    // `dropCell` selects the object to sit on, while `worldPosition` is where the cat is let go.
    // After a press that never became a drag, it only clears the tracking.
    void EndCatDrag(Vec3 worldPosition, Vec3Int dropCell) override;
    void ResetCatDragTracking() override;

    // Taps on objects and on the ground.
    bool TryHandleTileObjectTap(Vec3Int cell) override;
    bool TryHandleCommandTap(Vec3 worldPosition, Vec3Int cell) override;
    bool TryHandleManagementModeTap(Vec3Int cell, Vec3 worldPosition) override;
    bool TryHandleResellModeTap(Vec3Int cell, Vec3 worldPosition) override;
    bool TryHandlePaintModeTap(Vec3Int cell, Vec3 worldPosition) override;

    FeedShortcutResult FeedCatAtStation(const std::string& catInstanceId) override;
    // Returns at once and lets the rest run on its own. Nothing happens while the puzzle scene
    // exists or a mode is starting, and an unknown `actionId` only logs a warning.
    void EnterCatPlayAction(std::string catInstanceId, int actionId) override;

private:
    using Cat = CatBehaviorController;
    using TileObject = TileObjectBehaviorController;

    void LateUpdate() override;
    /// For the debug log.
    std::string NameOf(Cat& cat) const;

    // TownCatInputHandler.cpp
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    Handle<Cat> FindCatAt(Vec3 worldPosition) const;
    bool CanCarryCandidate() const;
    void PlayCatSelectSfx(const Cat& cat);
    // The reference points into the cache and stays valid while its entry is not erased.
    const std::vector<std::string>& GetCatSelectSfxKeys(int catIndex);

    // TownCatInputHandler.Focus.cpp
    Task<> ShowCatFocusWindowAsync(Handle<Cat> cat);
    void BindCatFocusWindow(Handle<CatFocusWindow> window);
    void UnbindCatFocusWindow();
    void MoveCatFocusByOwnedIndex(int direction);
    void HandleCatFocusShown();
    Task<> OpenFarewellAsync();

    // TownCatInputHandler.Commands.cpp
    Handle<TileObject> TryResolveTappedTileObject(Vec3Int cell) const;
    static bool IsTileObjectMountAllowed(const TileObject& tileObject);
    static CatTargetHandle TargetOf(const TileObject& tileObject);
    std::vector<Handle<Cat>> CollectNearbyCommandCats(Vec3 worldPosition) const;
    void SpawnCommandClickParticle(Vec3 worldPosition) const;
    void SpawnCommandCatAlert(const Handle<Cat>& cat) const;

    // TownCatInputHandler.Modes.cpp
    Task<> OpenManagementModeWithSelectionAsync(std::string tileInstanceId);
    Handle<TileObject> FindObjectUsedByCatAt(Vec3 worldPosition) const;
    std::optional<std::string> TryResolveManagementTapTarget(Vec3Int cell, Vec3 worldPosition) const;
    std::optional<std::string> TryResolvePlacementTapTarget(Vec3Int cell, Vec3 worldPosition, TileObjectLayer layer,
                                                            bool excludeRegionPreset) const;
    /// The nearest object of that layer whose picture covers the point.
    Handle<TileObject> FindTileObjectDrawnAt(Vec3 worldPosition, TileObjectLayer layer,
                                             const std::function<bool(int)>& isExcluded) const;

    // TownCatInputHandler.Play.cpp
    Task<> EnterCatPlayActionAsync(std::string catInstanceId, int actionId);

    // `Bind` asks for these four as required, so the methods use most of them without a check.
    Handle<TownPlacementSystem> _placementSystem;
    Handle<TownRuntimeSet> _townRuntimeSet;
    Handle<CatLifecycleSystem> _catLifecycleSystem;
    Handle<TownCameraController> _townCameraController;

    // Measured around the pressed point after it has been lowered by `_catHitOffsetY`.
    float _catHitRadius = 0.6f;
    /// How far above its paws the middle of a cat is, which is what a finger aims at.
    float _catHitOffsetY = 0;
    float _commandCatSearchRadius = 2.5f;
    float _commandMoveSpeed = 2;
    float _catAlertOffsetY = 0.8f;
    TemplateRef _commandClickParticlePrefab;
    float _commandClickParticleLifeTime = 1.2f;
    TemplateRef _commandCatAlertPrefab;
    float _commandCatAlertLifeTime = 1;
    // Optional in `Bind`, unlike the handles above, so it may be empty.
    Handle<SceneObject> _commandEffectRoot;

    Handle<CatFocusWindow> _boundCatFocusWindow;
    std::string _focusedCatInstanceId;
    // By cat index. An empty list means that the clips were looked for and none was found.
    std::map<int, std::vector<std::string>> _catSelectSfxKeysByIndex;

    // Set on pointer down, so a cat here is not necessarily in the air; `_isCatDragActive` tells
    // the two apart.
    Handle<Cat> _dragCandidateCat;
    // The camera that `BeginCatDrag` was given and locked, which need not be
    // `_townCameraController`. Empty when nothing is locked.
    Handle<TownCameraController> _dragLockedCameraController;
    bool _isCatDragActive = false;
};

}  // namespace qm
