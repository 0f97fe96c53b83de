#pragma once

#include <optional>

#include "core/Event.h"
#include "data/gamedata/rows/FeatureUnlockData.h"
#include "engine/scene/Component.h"
#include "engine/templates/Template.h"

namespace qm {

class PlayerSaveData;
class TileObjectBehaviorController;
class TileObjectNameLabel;
class WorldBubble;

/// A facility of the town: a tile object on a region's preset cell that stays greyed out, with its name shown, until
/// its feature opens. Every change of the save document works the unlock out again, so a refresh only reads.
///
/// It owns what the facilities share: the two looks ("LockedStateVisual" and "UnlockedStateVisual"), the bubble that
/// floats over the facility ("_bubblePrefab", "_bubbleOffset"), the tap, the camera's framing and the cats' leave.
class TileObjectRegionPresetBehavior : public Component {
public:
    /// The nearest controller on this object or above it; none until the tile object has one.
    Handle<TileObjectBehaviorController> TileObjectController() const { return _tileObjectController; }
    /// As of the last refresh; false before the first.
    bool IsUnlocked() const { return _isUnlocked; }
    Handle<WorldBubble> SpawnedBubble() const { return _spawnedBubble; }

    void Refresh();

    /// The region of the facility's preset row; -1, logged, when it has none.
    static int ResolvePresetRegionIndex(int tileObjectId);
    /// In a visited town a facility shows open exactly when that town has its region; at home `localUnlocked` holds.
    static bool ResolveUnlockedForRender(int gatingRegionIndex, bool localUnlocked);

protected:
    struct Traits {
        int TileObjectId = 0;
        FeatureType Feature{};
        /// Whether cats may use it as a place to go to.
        bool AllowsCats = false;
    };

    explicit TileObjectRegionPresetBehavior(Traits traits) : _traits(traits) {}

    /// An override of these calls this one first.
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// `save` is null while no document is loaded. By default: the facility's feature, as it shows in this town.
    virtual bool EvaluateUnlocked(const PlayerSaveData* save);
    /// After the looks and the name label follow `isUnlocked`.
    virtual void OnRefresh(const PlayerSaveData* /*save*/, bool /*isUnlocked*/, bool /*wasUnlocked*/) {}
    /// Only while it runs and is open.
    virtual void OnTileTapped() {}
    /// Only while it runs and is still shut; by default nothing happens.
    virtual void OnLockedTileTapped() {}
    virtual void OnBubbleClicked() { OnTileTapped(); }

    /// Where the bubble floats, from the facility's position.
    virtual Vec3 BubbleOffset() const { return _bubbleOffset; }
    /// Does nothing when it has no bubble template or the bubble stands.
    Handle<WorldBubble> EnsureBubbleSpawned();
    void DespawnBubble();

public:
    /// Frames the facility with its anchor at 45 % of the screen's height.
    void FocusCamera() const;

protected:
    void EnsureTileObjectController();

private:
    void LateUpdate() override;
    /// After the late updates of whatever moves it.
    int ExecutionOrder() const override { return 200; }

    void SubscribePlayerData();
    void ApplyLooks();
    void ApplyNameVisibility();
    void SubscribeTap();
    void HandleTileTapped();
    void HandleBubbleClicked();
    void ApplyCatLeave();

    Traits _traits;
    Handle<TileObjectBehaviorController> _tileObjectController;
    bool _isUnlocked = false;
    std::optional<bool> _shownUnlocked;

    Handle<SceneObject> _lockedStateVisual;
    Handle<SceneObject> _unlockedStateVisual;
    Handle<TileObjectNameLabel> _nameLabel;
    bool _isNameLabelResolved = false;

    TemplateRef _bubblePrefab;
    Vec3 _bubbleOffset{0, 0.25f, 0};
    Handle<WorldBubble> _spawnedBubble;

    /// Held against the document that was loaded when it was taken: a restart replaces the document.
    Subscription _playerDataChanges;
    Subscription _tapSubscription;
};

}  // namespace qm
