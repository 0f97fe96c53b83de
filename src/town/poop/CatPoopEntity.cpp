/*
 * Holds one poop's looks and its bubble together. The bubble exists from enabling to disabling,
 * follows the poop late in the frame, and its click is passed on as OnBubbleClicked; what cleaning
 * means is left to the listener. A Configure call records the place and moves the object, and
 * SetTranslucent carries one alpha factor to the body, particles, wisps and flies.
 */
#include "town/poop/CatPoopEntity.h"

#include "core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Fields.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/poop/CatPoopEffects.h"
#include "town/scene/TownSimulationGate.h"
#include "town/visuals/Ghost.h"

namespace qm {

QM_COMPONENT(CatPoopBubble);
QM_COMPONENT(CatPoopEntity);

void CatPoopEntity::Bind(Fields& fields) {
    fields.Optional("_spriteRenderer", _spriteRenderer);
    fields.Value("_bodySpriteVariants", _bodySpriteVariants);
    fields.Value("_bubblePrefab", _bubblePrefab);
    fields.Value("_bubbleOffset", _bubbleOffset);
    fields.Optional("_smellParticle", _smellParticle);
    fields.Optional("_smellWisps", _smellWisps);
    fields.Optional("_flySwarm", _flySwarm);
}

void CatPoopEntity::Awake() {
    if (_bodySpriteVariants.empty() || !_spriteRenderer) return;
    // An empty variant leaves the sprite that the renderer already has.
    if (const SpriteRef& body = Random::Shared().Pick(_bodySpriteVariants)) _spriteRenderer->SetSprite(body);
}

void CatPoopEntity::OnEnable() {
    if (_spawnedBubble) return;
    _spawnedBubble = SpawnWorldBubble<CatPoopBubble>(_bubblePrefab, Object(), _bubbleOffset);
    if (_spawnedBubble) _spawnedBubble->OnCellClicked.Subscribe(this, &CatPoopEntity::HandleBubbleClicked);
}

void CatPoopEntity::OnDisable() {
    if (!_spawnedBubble) return;
    // Done while the bubble still exists; clearing the handle afterwards lets the next enabling
    // spawn a new one.
    _spawnedBubble->OnCellClicked.Unsubscribe(this, &CatPoopEntity::HandleBubbleClicked);
    DestroyObject(_spawnedBubble->Object());
    _spawnedBubble = nullptr;
}

void CatPoopEntity::LateUpdate() {
    if (_spawnedBubble && !TownSimulationGate::IsSuspended())
        _spawnedBubble->Object().SetPosition(Object().Position() + _bubbleOffset);
}

void CatPoopEntity::ConfigureAsGroundCell(Vec3Int cell, Vec3 worldPosition, Rect effectArea) {
    _cell = cell;
    // No owner together with slot -1 marks a ground poop; the poop system reads the slot index to
    // tell which kind of place to give back.
    _ownerTile = nullptr;
    _ownerSlotIndex = -1;
    _effectArea = effectArea;
    Object().SetPosition(worldPosition);
}

void CatPoopEntity::ConfigureAsSlot(Handle<TileObjectBehaviorController> tile, int slotIndex, Vec3 worldPosition,
                                    Rect effectArea) {
    // Copied now, so that Cell still answers after the facility has gone.
    _cell = tile ? tile->OriginCell() : Vec3Int(0);
    _ownerTile = tile;
    _ownerSlotIndex = slotIndex;
    _effectArea = effectArea;
    Object().SetPosition(worldPosition);
}

void CatPoopEntity::SetTranslucent(bool isTranslucent) {
    // A repeated call must stop here, or the particles already in the air would be put through the
    // same scaling again.
    if (_isTranslucent == isTranslucent) return;
    _isTranslucent = isTranslucent;
    // The flag starts false, so the first call to get this far is the one that turns the poop
    // faint, and the colours are still unscaled. Later switches start from these copies, so fading
    // does not build up.
    if (!std::exchange(_hasCapturedBaseColors, true)) {
        if (_spriteRenderer) _baseSpriteColor = _spriteRenderer->Color();
        if (_smellParticle) _baseParticleStartColors = _smellParticle->Settings().StartColors;
    }
    const float alphaScale = isTranslucent ? GhostAlpha : 1;
    if (_spriteRenderer) _spriteRenderer->SetColor(ScaleAlpha(_baseSpriteColor, alphaScale));
    if (_smellWisps) _smellWisps->SetAlphaScale(alphaScale);
    if (_flySwarm) _flySwarm->SetAlphaScale(alphaScale);
    ApplyParticleGhost(isTranslucent);
}

void CatPoopEntity::ApplyParticleGhost(bool isTranslucent) {
    if (!_smellParticle) return;
    // Start colours affect particles yet to be emitted; those already alive carry their own colour
    // and are adjusted separately below.
    _smellParticle->Settings().StartColors =
        isTranslucent ? ScaleAlpha(_baseParticleStartColors, GhostAlpha) : _baseParticleStartColors;
    if (isTranslucent) {
        ScaleLiveParticleAlpha(*_smellParticle, GhostAlpha);
    } else {
        UnscaleLiveParticleAlpha(*_smellParticle, GhostAlpha, _baseParticleStartColors);
    }
}

}  // namespace qm
