/*
 * Dresses, turns, sorts and animates a cat in the world, and attaches the template that an effect
 * costume names. Setup does it all in one go, while ApplySkin alone changes the look of a cat that
 * keeps its animation. The applied costume id and the effect handle together decide whether an
 * effect is kept or rebuilt, and Cleanup resets both. PointOnPicture works the other way, from a
 * slot's current picture out to a world position.
 */
#include "ui/cats/WorldCatSpine.h"

#include <string>

#include "core/Log.h"
#include "data/gamedata/rows/CatSkinData.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Fields.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/templates/Template.h"
#include "town/visuals/WorldYSorter.h"
#include "ui/cats/CatEffectSkin.h"
#include "ui/cats/CatSkeletalSkinUtility.h"

namespace qm {

QM_COMPONENT(WorldCatSpine);

void WorldCatSpine::Bind(Fields& fields) {
    fields.Optional("_skeletonAnimation", _skeletonAnimation);
    fields.Optional("_effectAnchor", _effectAnchor);
    fields.Value("_sortsEffectWithCat", _sortsEffectWithCat);
}

Handle<SkeletonAnimation> WorldCatSpine::Animation() {
    if (!_skeletonAnimation) _skeletonAnimation = Object().GetComponentInChildren<SkeletonAnimation>();
    return _skeletonAnimation;
}

Skeleton* WorldCatSpine::FindSkeleton() {
    return Animation() ? _skeletonAnimation->Skeleton() : nullptr;
}

void WorldCatSpine::Setup(int catId, std::string_view animationName, bool flipX, int sortingOrder, bool loop,
                          std::span<const int> equippedSkinIds, CatBodyShape bodyShape, CatTailLength tailLength) {
    if (!FindSkeleton()) {
        Log::Warning("[WorldCatSpine] Skeleton renderer not found. CatId={}", catId);
        return;
    }
    // A skin that cannot be applied does not stop the rest: the cat still gets its direction,
    // order and animation.
    ApplySkin(catId, equippedSkinIds, bodyShape, tailLength);
    SetFlipX(flipX);
    SetSortingOrder(sortingOrder);
    PlayAnimation(animationName, loop);
}

bool WorldCatSpine::ApplySkin(int catId, std::span<const int> equippedSkinIds, CatBodyShape bodyShape,
                              CatTailLength tailLength) {
    Skeleton* skeleton = FindSkeleton();
    if (!CatSkeletalSkinUtility::ApplyMergedSkin(skeleton, catId, equippedSkinIds, bodyShape, tailLength)) return false;
    _skeletonAnimation->State()->Apply(*skeleton);
    ApplyEffect(FindCatEffectSkin(equippedSkinIds));
    // Reached only on success, so a failed call leaves the previous look in place. The ids are
    // copied, as the span belongs to the caller.
    _look = {catId, {equippedSkinIds.begin(), equippedSkinIds.end()}, bodyShape, tailLength};
    return true;
}

void WorldCatSpine::ApplyEffect(const CatSkinData* costume) {
    const int skinId = costume ? costume->Index : 0;
    // The same costume keeps its running effect. If that effect is gone or never loaded, the check
    // fails and it is built anew.
    if (skinId == _appliedEffectSkinId && _effect) return;
    DestroyEffect();
    _appliedEffectSkinId = skinId;
    // Costumes with another effect type spawn nothing here, but the previous effect has already
    // been removed by now.
    if (costume && _effectAnchor && costume->EffectType == CatSkinEffectType::PrefabAttachment &&
        !costume->EffectPrefabPath.empty()) {
        SpawnEffect(*costume);
    }
}

void WorldCatSpine::SpawnEffect(const CatSkinData& costume) {
    const auto effectTemplate = Template::Load(costume.EffectPrefabPath);
    if (!effectTemplate) {
        Log::Warning("[WorldCatSpine] Effect template not found at: {}", costume.EffectPrefabPath);
        return;
    }
    _effect = effectTemplate->Instantiate(_effectAnchor);
    _effect->SetName(std::string(EffectObjectName));
    _effect->SetLocalPosition(costume.AttachmentLocalPosition);
    _effect->SetLocalRotation(0);
    _effect->SetLocalScale(costume.AttachmentLocalScale);
    _effect->SetLayerRecursively(_effectAnchor->Layer());
    if (_sortsEffectWithCat) {
        // With this flag, all the effect's renderers share order 1, whatever the template gave
        // them.
        for (const auto& renderer : _effect->GetComponentsInChildren<Renderer>(Inactive::Include)) {
            renderer->SetSortingOrder(1);
        }
    }
    // The effect has brought new renderers, so a sorter above this cat has to refresh what it
    // cached.
    if (const auto sorter = Object().GetComponentInParent<WorldYSorter>()) sorter->MarkRendererCacheDirty();
    // Raised last, so that listeners receive an effect already placed, scaled and layered.
    OnEffectSpawned.Raise(_effect);
}

void WorldCatSpine::DestroyEffect() {
    if (_effect) _effect->Destroy();
    _effect = {};
}

void WorldCatSpine::SetFlipX(bool flipX) {
    if (Skeleton* skeleton = FindSkeleton()) {
        skeleton->SetScaleX(flipX ? -1 : 1);
        SetEffectAnchorFlip(flipX);
    }
}

void WorldCatSpine::SetEffectAnchorFlip(bool flipX) {
    // An empty _appliedAnchorFlip equals neither true nor false, so the first call passes for both
    // directions.
    if (!_effectAnchor || _appliedAnchorFlip == flipX) return;
    Vec3 position = _effectAnchor->LocalPosition();
    // The x is taken once, before the first move, and both sides are worked out from it. With a
    // base of -0.4, a flip gives 0.4 and flipping back gives -0.4 again, however often the cat
    // turns.
    if (!_effectAnchorBaseX) _effectAnchorBaseX = position.x;
    position.x = flipX ? -*_effectAnchorBaseX : *_effectAnchorBaseX;
    _effectAnchor->SetLocalPosition(position);
    _appliedAnchorFlip = flipX;
}

void WorldCatSpine::SetSortingOrder(int sortingOrder) {
    if (Animation()) _skeletonAnimation->SetSortingOrder(sortingOrder);
}

// Uses _skeletonAnimation unchecked, so callers must first have found the skeleton, as
// PlayAnimation does.
std::string_view WorldCatSpine::ResolveAnimationName(std::string_view name) const {
    return _skeletonAnimation->HasAnimation(name) ? name : FallbackIdleAnimation;
}

TrackEntryPtr WorldCatSpine::PlayAnimation(std::string_view animationName, bool loop) {
    if (!FindSkeleton()) return nullptr;
    return _skeletonAnimation->State()->SetAnimation(0, ResolveAnimationName(animationName), loop);
}

TrackEntryPtr WorldCatSpine::PlayOneShotThenLoop(std::string_view oneShotName, std::string_view loopName) {
    TrackEntryPtr oneShot = PlayAnimation(oneShotName, false);
    // A one-shot entry proves that the skeleton exists. A missing loop name queues the fallback
    // idle instead.
    if (oneShot) _skeletonAnimation->State()->AddAnimation(0, ResolveAnimationName(loopName), true);
    return oneShot;
}

std::optional<Vec2> WorldCatSpine::PointOnPicture(std::string_view slotName, Vec2 fraction) {
    const auto figure = Animation();
    const Skeleton* skeleton = figure ? figure->Skeleton() : nullptr;
    const auto slot = skeleton ? skeleton->Data().FindSlot(slotName) : std::nullopt;
    if (!slot) return std::nullopt;
    // The first picture with a loaded sprite decides; if the slot has none, there is no point to
    // give.
    for (const Skeleton::Picture& picture : skeleton->PicturesOf(*slot)) {
        const Sprite* sprite = skeleton->Data().Sprites[picture.Sprite].get();
        if (!sprite) continue;
        // Turns the fraction into an offset from the pivot, with y pointing down. For a 100 by 80
        // sprite with its pivot at (0.5, 0.5), the fraction (0.5, 0.3) gives (0, 16), which is 16
        // below the pivot.
        const Vec2 art = (fraction - sprite->Pivot) * Vec2(sprite->Size.x, -sprite->Size.y);
        // Read from right to left: the picture's placement on its bone, then the bone's place in
        // the skeleton. The object's transform then takes the point to the world.
        const Vec2 local = skeleton->BoneToLocal(skeleton->Data().Slots[*slot].Bone) * (picture.Placement * art);
        return Vec2(figure->Object().TransformPoint(local));
    }
    return std::nullopt;
}

// Slots that show nothing are skipped, so the list may be shorter or empty, and an index does not
// tell which part a point belongs to.
std::vector<Vec2> WorldCatSpine::PointsToPress() {
    std::vector<Vec2> points;
    for (const auto& [slot, fraction] :
         {std::pair("head", Vec2(0.5f)), std::pair("body", Vec2(0.5f)), std::pair("leg_front", Vec2(0.5f, 0.3f))}) {
        if (const auto point = PointOnPicture(slot, fraction)) points.push_back(*point);
    }
    return points;
}

void WorldCatSpine::Cleanup() {
    if (FindSkeleton()) _skeletonAnimation->State()->ClearTracks();
    DestroyEffect();
    // Back to the id for no costume. The anchor's base x and flip are kept, because the anchor
    // itself is not moved back.
    _appliedEffectSkinId = 0;
    _look = {};
}

}  // namespace qm
