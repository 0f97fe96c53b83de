#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/image/Sprite.h"
#include "town/facilities/TileObjectRegionPresetBehavior.h"

namespace qm {

class SpriteRenderer;
struct FeedSaveDomain;

/// The feeding station: its bowls show as layers and the feed in each as its own sprite, a bubble asks for feed while
/// every open bowl is empty, and a tap opens its window. It also decides how the cats eat there: they may sit at any
/// open bowl, prefer a filled one, and a cat that has eaten takes one unit and its meal's happiness as it gets up.
class TileObject4002FeedingStationBehavior final : public TileObjectRegionPresetBehavior {
public:
    static constexpr const char* EatAnimationName = "behavior@eat_front_loop";

    TileObject4002FeedingStationBehavior();

    /// A cat has sat down to feed: `ownerId` is its behaviour's id, the one it holds the seat with.
    void MarkOwnerEating(int ownerId, int slotIndex, int feedIndex, std::string catInstanceId);

    bool IsCatSlotUsable(int slotIndex) const;
    /// Filled bowls first.
    int ResolveSlotPriority(int slotIndex) const;
    bool IsOwnerEating(int ownerId) const;

private:
    struct PendingEat {
        int SlotIndex = 0;
        int FeedIndex = 0;
        std::string CatInstanceId;
    };

    void Bind(Fields& fields) override;
    void Start() override;
    void OnDestroy() override;
    bool EvaluateUnlocked(const PlayerSaveData* save) override;
    void OnRefresh(const PlayerSaveData* save, bool isUnlocked, bool wasUnlocked) override;
    void OnTileTapped() override;
    Vec3 BubbleOffset() const override;

    void InstallCatRules();
    void ApplyBowls(const FeedSaveDomain* feed, bool isUnlocked);
    SpriteRef LoadWorldSprite(int feedIndex);
    void HandleSlotReleased(int ownerId);

    /// Bowl i shows while i bowls are open; the feed in it is drawn by renderer i.
    std::vector<Handle<SceneObject>> _unlockedStateVisuals;
    std::vector<Handle<SpriteRenderer>> _slotFeedRenderers;
    Vec3 _emptyBowlBubbleOffsetPerUnlock{0, 0, 0};
    float _eatDurationSec = 6;

    std::unordered_map<std::string, SpriteRef> _feedSpriteCache;
    std::unordered_map<int, PendingEat> _pendingEatByOwnerId;
    bool _areCatRulesInstalled = false;
};

}  // namespace qm
