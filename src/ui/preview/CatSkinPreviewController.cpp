/*
 * Dresses one preview cat in costumes, keeping the skin chosen for each slot in a map and applying
 * the whole map to the cat after a change. Both forms of Setup start from an empty map and an idle
 * cat, and then pass each costume through Wear. ApplySlot and ClearSlot alter the map afterwards
 * and rely on the cat id that the last successful skin left behind. Effects that the cat spawns
 * are staged as they appear.
 */
#include "ui/preview/CatSkinPreviewController.h"

#include "core/Log.h"
#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatData.h"
#include "data/gamedata/rows/CatSkinData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/particles/ParticleSystem.h"
#include "ui/cats/WorldCatSpine.h"
#include "ui/preview/PreviewLayerUtility.h"

namespace qm {

QM_COMPONENT(CatSkinPreviewController);

namespace {

constexpr std::string_view IdleLoopAnimation = "behavior@stand_loop";
constexpr std::string_view OneShotAnimationCandidates[] = {"behavior@stand_react_1shot", "behavior@sit_react_1shot",
                                                           "behavior@belly_up_1shot"};
constexpr float EffectParticlesPerSecond = 5;

const CatSkinData* FindSkinOrWarn(int index) {
    const CatSkinData* skin = GameDataContainer::CatSkinsByIndex().Find(index);
    if (!skin) Log::Warning("[CatSkinPreviewController] CatSkinData not found. Index={}", index);
    return skin;
}

int PickModel() {
    std::vector<int> owned;
    if (const PlayerSaveData* save = FindCurrentSave()) {
        for (const auto& cat : save->Cats()) {
            // Entries without a positive cat id are passed over, as Setup would refuse them.
            if (cat->CatId > 0) owned.push_back(cat->CatId);
        }
    }
    if (!owned.empty()) return Random::Shared().Pick(owned);
    const auto kinds = GameDataContainer::CatsByIndex().Keys();
    // Without an owned cat the first kind in the game data models the costume. With no kinds at
    // all the result is 0, which makes Setup return false.
    return kinds.empty() ? 0 : kinds.front();
}

/// In the town an effect trails a walking cat. This one stands still, so the effect must flow by itself, behind it.
void StageEffect(Handle<SceneObject> effect) {
    PreviewLayerUtility::SetLayerRecursively(effect);
    for (const auto& particles : effect->GetComponentsInChildren<ParticleSystem>(Inactive::Include)) {
        ParticleSettings& settings = particles->Settings();
        settings.EmissionEnabled = true;
        settings.RateOverTime = EffectParticlesPerSecond;
        settings.Bursts = {ParticleBurst{}};
    }
    for (const auto& renderer : effect->GetComponentsInChildren<Renderer>(Inactive::Include)) {
        // A sorting order below 0 draws the effect behind what is sorted at 0 or above.
        renderer->SetSortingOrder(-1);
    }
}

}  // namespace

void CatSkinPreviewController::Setup(int catSkinIndex, int previewCatId) {
    const CatSkinData* skin = catSkinIndex > 0 ? FindSkinOrWarn(catSkinIndex) : nullptr;
    // The empty span picks the other overload, which clears all slots, so the cat ends up in this
    // one costume. Wear runs only after it succeeds, because Wear uses the cat without a check.
    if (skin && Setup(previewCatId > 0 ? previewCatId : PickModel(), std::span<const int>())) Wear(*skin);
}

bool CatSkinPreviewController::Setup(int catId, std::span<const int> equippedSkinIds) {
    if (catId < 1) return false;
    if (!_cat) {
        _cat = SpawnCat();
        if (!_cat) return false;
        // Subscribed only when a cat is spawned, so later Setup calls that reuse it do not stage
        // an effect twice.
        _cat->OnEffectSpawned.Subscribe(this, [](Handle<SceneObject> effect) { StageEffect(effect); });
    }
    _skinsBySlot.clear();
    // The map is empty here, so this applies the bare cat and records its id, which the calls to
    // Wear below need.
    ApplyMergedSkin(catId);
    _cat->PlayAnimation(IdleLoopAnimation, true);
    for (const int id : equippedSkinIds) {
        // Unknown ids are skipped without a warning. When two ids share a slot, the later one
        // stays.
        if (const CatSkinData* skin = GameDataContainer::CatSkinsByIndex().Find(id)) Wear(*skin);
    }
    return true;
}

void CatSkinPreviewController::ApplySlot(int skinId) {
    if (skinId < 1) return;
    if (!_cat) return Log::Warning("[CatSkinPreviewController] ApplySlot called before Setup; ignoring.");
    if (const CatSkinData* skin = FindSkinOrWarn(skinId)) Wear(*skin);
}

void CatSkinPreviewController::ClearSlot(CatSkinSlotType slotType) {
    // An empty slot needs no new skin, so the cat is dressed again only if something was taken
    // off.
    if (_skinsBySlot.Remove(slotType)) ApplyMergedSkin(_resolvedCatId);
}

void CatSkinPreviewController::PlayOneShotReaction() {
    if (_cat) _cat->PlayOneShotThenLoop(Random::Shared().Pick(OneShotAnimationCandidates), IdleLoopAnimation);
}

void CatSkinPreviewController::Cleanup() {
    _skinsBySlot.clear();
    DestroyCat(std::exchange(_cat, nullptr));
    _resolvedCatId = 0;
}

void CatSkinPreviewController::Wear(const CatSkinData& skin) {
    _skinsBySlot[skin.SlotType] = skin.Index;
    const CatSkinSlotTypeData* slot = GameDataContainer::CatSkinSlotTypesByType().Find(skin.SlotType);
    // The slot's own animation replaces the idle loop. When several costumes are put on, the last
    // one whose slot names an animation decides what plays.
    if (slot && !slot->PreviewAnimationName.empty()) _cat->PlayAnimation(slot->PreviewAnimationName, true);
    ApplyMergedSkin(_resolvedCatId);
}

void CatSkinPreviewController::ApplyMergedSkin(int catId) {
    // The id is recorded only once the skin has been applied, so a failed attempt leaves the last
    // working cat for later costume changes.
    if (catId > 0 && _cat && _cat->ApplySkin(catId, _skinsBySlot.Values())) _resolvedCatId = catId;
}

}  // namespace qm
