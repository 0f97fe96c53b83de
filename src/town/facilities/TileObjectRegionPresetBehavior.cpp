/*
 * Runs the cycle that the town's facilities share. Enabling finds the tile controller, watches the
 * save and refreshes; each refresh works out the unlock, applies the looks and the name, then
 * calls the subclass's OnRefresh. Taps and bubble clicks come in through private handlers, which
 * drop them while the component is off and pass the rest to the virtual methods. The save watch
 * and the bubble last until the component is disabled, the tap watch until it is destroyed.
 */
#include "town/facilities/TileObjectRegionPresetBehavior.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/scene/Fields.h"
#include "framework/core/SceneServices.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "town/bubbles/WorldBubble.h"
#include "town/camera/ITownCamera.h"
#include "town/facilities/TileObjectNameLabel.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/scene/ITownRenderSource.h"
#include "town/scene/TownSimulationGate.h"
#include "town/worldui/TownWorldUiSystem.h"

namespace qm {
namespace {

/// The render source of a visited town, whose facilities only show.
Handle<ITownRenderSource> TryGetVisitRenderSource() {
    const auto source = SceneServices::TryGet<ITownRenderSource>();
    // An interactive source is the player's own town, so it counts as no visit, just as a missing
    // source does.
    return source && !source->IsInteractive() ? source : nullptr;
}

}  // namespace

int TileObjectRegionPresetBehavior::ResolvePresetRegionIndex(int tileObjectId) {
    if (const auto region = GameDataContainer::TryGetPresetTileRegionId(tileObjectId)) return *region;
    Log::Error("[TileObjectRegionPresetBehavior] data_region_preset_tile에 타일오브젝트 {} 행이 없습니다.",
               tileObjectId);
    return -1;
}

bool TileObjectRegionPresetBehavior::ResolveUnlockedForRender(int gatingRegionIndex, bool localUnlocked) {
    const auto visited = TryGetVisitRenderSource();
    if (!visited) return localUnlocked;
    const auto regions = visited->UnlockedRegions();
    // With visited regions 2 and 5, a facility gated by region 5 shows open and one gated by
    // region 3 shut, whatever the player has unlocked at home.
    return std::ranges::find(regions, gatingRegionIndex) != regions.end();
}

void TileObjectRegionPresetBehavior::Bind(Fields& fields) {
    fields.Optional("_lockedStateVisual", _lockedStateVisual);
    fields.Optional("_unlockedStateVisual", _unlockedStateVisual);
    fields.Value("_bubblePrefab", _bubblePrefab);
    fields.Value("_bubbleOffset", _bubbleOffset);
}

void TileObjectRegionPresetBehavior::OnEnable() {
    EnsureTileObjectController();
    ApplyCatLeave();
    SubscribePlayerData();
    Refresh();
}

void TileObjectRegionPresetBehavior::Start() {
    // Repeats the steps of OnEnable for whatever could not be found then, such as the controller
    // or the save. Each step can run twice: the two watches are taken only if not yet held.
    EnsureTileObjectController();
    SubscribeTap();
    ApplyCatLeave();
    SubscribePlayerData();
    Refresh();
}

void TileObjectRegionPresetBehavior::OnDisable() {
    _playerDataChanges.Run();
    DespawnBubble();
}

void TileObjectRegionPresetBehavior::OnDestroy() {
    _tapSubscription.Run();
}

bool TileObjectRegionPresetBehavior::EvaluateUnlocked(const PlayerSaveData* /*save*/) {
    const bool localUnlocked = GameLogic::FeatureUnlock().IsFeatureUnlocked(_traits.Feature);
    // At home the preset row is not looked up, so a missing row is logged only during a visit.
    if (!TryGetVisitRenderSource()) return localUnlocked;
    return ResolveUnlockedForRender(ResolvePresetRegionIndex(_traits.TileObjectId), localUnlocked);
}

void TileObjectRegionPresetBehavior::Refresh() {
    const PlayerSaveData* save = FindCurrentSave();
    // The new value is stored before the looks, the name and OnRefresh run, because they read
    // _isUnlocked. On the first refresh wasUnlocked is false, so a facility that is already open
    // reports a change.
    const bool wasUnlocked = std::exchange(_isUnlocked, EvaluateUnlocked(save));
    ApplyLooks();
    ApplyNameVisibility();
    OnRefresh(save, _isUnlocked, wasUnlocked);
}

void TileObjectRegionPresetBehavior::EnsureTileObjectController() {
    if (!_tileObjectController) _tileObjectController = Object().GetComponentInParent<TileObjectBehaviorController>();
}

void TileObjectRegionPresetBehavior::SubscribePlayerData() {
    if (_playerDataChanges) return;
    // Without a save nothing is held, and a later OnEnable or Start tries again.
    if (PlayerSaveData* save = FindCurrentSave()) _playerDataChanges = save->OnChanged.Watch([this] { Refresh(); });
}

void TileObjectRegionPresetBehavior::ApplyLooks() {
    SetActive(_lockedStateVisual, !_isUnlocked);
    SetActive(_unlockedStateVisual, _isUnlocked);
}

void TileObjectRegionPresetBehavior::ApplyNameVisibility() {
    // The lookup happens once, even when it finds nothing, so a label added after the first
    // refresh is not picked up.
    if (!std::exchange(_isNameLabelResolved, true)) _nameLabel = GetComponent<TileObjectNameLabel>();
    if (_nameLabel) _nameLabel->SetNameVisible(!_isUnlocked);
}

void TileObjectRegionPresetBehavior::ApplyCatLeave() {
    // Only takes the leave away. A facility that allows cats is left alone here and may switch the
    // leave itself, as the swan pond does.
    if (!_traits.AllowsCats && _tileObjectController) _tileObjectController->SetCatInteractionAllowed(false);
}

void TileObjectRegionPresetBehavior::SubscribeTap() {
    if (_tapSubscription || !_tileObjectController) return;
    _tapSubscription = _tileObjectController->OnTapped.Watch([this] { HandleTileTapped(); });
}

void TileObjectRegionPresetBehavior::HandleTileTapped() {
    // The tap watch outlives OnDisable, so taps can still arrive while the component is off.
    if (!IsActiveAndEnabled()) return;
    if (_isUnlocked) return OnTileTapped();
    OnLockedTileTapped();
}

void TileObjectRegionPresetBehavior::HandleBubbleClicked() {
    if (IsActiveAndEnabled()) OnBubbleClicked();
}

void TileObjectRegionPresetBehavior::FocusCamera() const {
    const auto camera = SceneServices::TryGet<ITownCamera>();
    if (camera && _tileObjectController)
        camera->FocusOnTileObject(_tileObjectController, GameConstants::TileObjectFocusViewportY);
}

Handle<WorldBubble> TileObjectRegionPresetBehavior::EnsureBubbleSpawned() {
    // Returns the standing bubble, or null when there is neither a bubble nor a template, so
    // callers must check the result.
    if (!_bubblePrefab || _spawnedBubble) return _spawnedBubble;
    _spawnedBubble = SpawnWorldBubble<WorldBubble>(_bubblePrefab, Object(), BubbleOffset());
    if (_spawnedBubble)
        _spawnedBubble->OnCellClicked.Subscribe(this, &TileObjectRegionPresetBehavior::HandleBubbleClicked);
    return _spawnedBubble;
}

void TileObjectRegionPresetBehavior::DespawnBubble() {
    if (!_spawnedBubble) return;
    // The click handler is taken off before the object goes, and the handle is cleared so that the
    // next EnsureBubbleSpawned makes a new bubble.
    _spawnedBubble->OnCellClicked.Unsubscribe(this, &TileObjectRegionPresetBehavior::HandleBubbleClicked);
    DestroyObject(_spawnedBubble->Object());
    _spawnedBubble = nullptr;
}

void TileObjectRegionPresetBehavior::LateUpdate() {
    // BubbleOffset is asked again each frame, so an override may change it while the bubble
    // stands. While the town is suspended the bubble stays where it is.
    if (_spawnedBubble && !TownSimulationGate::IsSuspended())
        _spawnedBubble->Object().SetPosition(Object().Position() + BubbleOffset());
}

}  // namespace qm
