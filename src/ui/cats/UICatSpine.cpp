/*
 * Dresses and animates a cat shown in the UI, and runs the particles that an effect costume
 * brings. ApplySkin and ApplySilhouette change the skeleton, then share ShowAppliedSkin, which
 * tints and poses it and passes the costume on to ApplyMoveEffect; a silhouette passes none and so
 * drops the effect. The skeleton graphic is looked up on first use and then kept. The active flag
 * of the effect's object carries the outcome over to OnEnable, which plays the effect again when
 * the cat is shown.
 */
#include "ui/cats/UICatSpine.h"

#include <utility>

#include "core/Log.h"
#include "data/gamedata/rows/CatSkinData.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Fields.h"
#include "ui/cats/CatEffectSkin.h"
#include "ui/cats/CatSkeletalSkinUtility.h"

namespace qm {
namespace {

// Null stands for no effect: no costume, no path in its row, or a path that fails to load, which
// alone is logged.
MaterialRef LoadMoveEffectMaterial(const CatSkinData* costume) {
    if (!costume || costume->UIEffectMaterialPath.empty()) return nullptr;
    MaterialRef material = Material::Load(costume->UIEffectMaterialPath);
    if (!material) Log::Warning("[UICatSpine] UI material not found at: {}", costume->UIEffectMaterialPath);
    return material;
}

}  // namespace

QM_COMPONENT(UICatSpine);

void UICatSpine::Bind(Fields& fields) {
    fields.Optional("_skeletonGraphic", _skeletonGraphic);
    fields.Optional("_moveEffect", _moveEffect);
    fields.Value("_tint", _tint);
}

void UICatSpine::OnEnable() {
    if (_moveEffect && _moveEffect->Object().IsActiveSelf()) _moveEffect->Play();
}

void UICatSpine::OnDisable() {
    if (_moveEffect) _moveEffect->Stop(ParticleStop::EmittingAndClear);
}

Handle<SkeletonGraphic> UICatSpine::Graphic() {
    if (!_skeletonGraphic) _skeletonGraphic = Object().GetComponentInChildren<SkeletonGraphic>(Inactive::Include);
    return _skeletonGraphic;
}

AnimationState* UICatSpine::FindState() {
    return Graphic() ? _skeletonGraphic->State() : nullptr;
}

bool UICatSpine::ApplySkin(int catId, std::span<const int> equippedSkinIds, CatBodyShape bodyShape,
                           CatTailLength tailLength) {
    Skeleton* skeleton = Graphic() ? _skeletonGraphic->Skeleton() : nullptr;
    if (!CatSkeletalSkinUtility::ApplyMergedSkin(skeleton, catId, equippedSkinIds, bodyShape, tailLength)) return false;
    ShowAppliedSkin(FindCatEffectSkin(equippedSkinIds));
    return true;
}

bool UICatSpine::ApplySilhouette(int catId) {
    if (!CatSkeletalSkinUtility::ApplySilhouette(Graphic() ? _skeletonGraphic->Skeleton() : nullptr, catId)) {
        return false;
    }
    ShowAppliedSkin(nullptr);
    return true;
}

// Needs a live skeleton and state, since it uses both unchecked; its two callers come here only
// after the skin or silhouette was applied.
void UICatSpine::ShowAppliedSkin(const CatSkinData* effectCostume) {
    Skeleton* skeleton = _skeletonGraphic->Skeleton();
    skeleton->SetColor(_tint);
    // Poses the new skin at once from the tracks already playing.
    FindState()->Apply(*skeleton);
    ApplyMoveEffect(effectCostume);
}

void UICatSpine::ApplyMoveEffect(const CatSkinData* costume) {
    const int skinId = costume ? costume->Index : 0;
    // The id is stored before the load, so a costume whose material failed is not tried again
    // until another id comes between. Going 0, 12, 12, 0 loads at the first 12, returns at the
    // second, and switches the effect off at the last 0.
    if (std::exchange(_appliedMoveEffectSkinId, skinId) == skinId) return;

    const MaterialRef material = LoadMoveEffectMaterial(costume);
    if (!_moveEffect) {
        if (material) Log::Warning("[UICatSpine] The move-effect renderer is not wired on '{}'.", Object().Path());
        return;
    }
    _moveEffect->Object().SetActive(material != nullptr);
    if (!material) return;
    _moveEffect->SetMaterial(material);
    // On a hidden cat the start is left to OnEnable, which finds the object active.
    if (IsActiveAndEnabled()) _moveEffect->Restart();
}

TrackEntryPtr UICatSpine::PlayAnimation(int trackIndex, std::string_view animationName, bool loop) {
    AnimationState* state = FindState();
    return state ? state->SetAnimation(trackIndex, animationName, loop) : nullptr;
}

TrackEntryPtr UICatSpine::PlayLoopIfNotPlaying(int trackIndex, std::string_view animationName) {
    const AnimationState* state = FindState();
    TrackEntryPtr current = state ? state->Current(trackIndex) : nullptr;
    // A one-shot of the same name does not count, so it gives way to the loop; a matching loop
    // runs on without a jump to its start.
    if (current && current->Loop && current->AnimationName() == animationName) return current;
    return PlayAnimation(trackIndex, animationName, true);
}

TrackEntryPtr UICatSpine::PlayOneShotThenLoop(int trackIndex, std::string_view oneShotName, std::string_view loopName) {
    // The loop is checked before anything plays, so a missing one leaves the track as it was.
    if (!Graphic() || !_skeletonGraphic->HasAnimation(loopName)) return nullptr;
    TrackEntryPtr oneShot = PlayAnimation(trackIndex, oneShotName, false);
    if (oneShot) FindState()->AddAnimation(trackIndex, loopName, true);
    return oneShot;
}

}  // namespace qm
