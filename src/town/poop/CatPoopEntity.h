#pragma once

#include <vector>

#include "core/Event.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/templates/Template.h"
#include "town/bubbles/WorldBubble.h"

namespace qm {

class CatPoopFlySwarm;
class CatPoopSmellWisps;
class ParticleSystem;
class SpriteRenderer;
class TileObjectBehaviorController;

/// The broom over a poop. Cleaning makes a sound of its own, so the tap makes none.
class CatPoopBubble final : public WorldBubble {
protected:
    const char* ClickSfxKey() const override { return ""; }
};

/// One poop in the town: its body, its smell and flies, and the bubble that cleans it. The poop system places it and
/// listens to it.
class CatPoopEntity final : public Component {
public:
    static constexpr float GhostAlpha = 0.15f;

    Event<> OnBubbleClicked;

    void ConfigureAsGroundCell(Vec3Int cell, Vec3 worldPosition, Rect effectArea);
    /// On the seat `slotIndex` of `tile`.
    void ConfigureAsSlot(Handle<TileObjectBehaviorController> tile, int slotIndex, Vec3 worldPosition, Rect effectArea);
    /// The faint look of the modes in which poop cannot be cleaned.
    void SetTranslucent(bool isTranslucent);
    bool IsTranslucent() const { return _isTranslucent; }

    /// Where cats smell it.
    Rect EffectArea() const { return _effectArea; }
    /// Its ground cell, or its facility's origin.
    Vec3Int Cell() const { return _cell; }
    Handle<TileObjectBehaviorController> OwnerTile() const { return _ownerTile; }
    int OwnerSlotIndex() const { return _ownerSlotIndex; }
    Handle<CatPoopBubble> SpawnedBubble() const { return _spawnedBubble; }

private:
    void Bind(Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnBubbleClicked.Clear(); }
    void LateUpdate() override;
    /// After whatever moves it.
    int ExecutionOrder() const override { return 200; }

    void HandleBubbleClicked() { OnBubbleClicked.Raise(); }
    void ApplyParticleGhost(bool isTranslucent);

    Handle<SpriteRenderer> _spriteRenderer;
    std::vector<SpriteRef> _bodySpriteVariants;
    TemplateRef _bubblePrefab;
    Vec3 _bubbleOffset{0, 0.25f, 0};
    Handle<ParticleSystem> _smellParticle;
    Handle<CatPoopSmellWisps> _smellWisps;
    Handle<CatPoopFlySwarm> _flySwarm;
    Handle<CatPoopBubble> _spawnedBubble;

    bool _isTranslucent = false;
    bool _hasCapturedBaseColors = false;
    Color _baseSpriteColor = Colors::White;
    std::vector<Color> _baseParticleStartColors;

    Rect _effectArea;
    Vec3Int _cell{0};
    Handle<TileObjectBehaviorController> _ownerTile;
    int _ownerSlotIndex = -1;
};

}  // namespace qm
