#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "data/types/CatTypes.h"
#include "engine/scene/Component.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace qm {

struct CatSkinData;

/// A cat in the world: in the town, on the board or in a preview. Its template is "Kit/WorldCat".
class WorldCatSpine final : public Component {
public:
    static constexpr std::string_view FallbackIdleAnimation = "behavior@stand_loop";
    static constexpr std::string_view EffectObjectName = "CatSkin_Effect";

    struct Look {
        bool operator==(const Look&) const = default;

        int CatId = 0;
        std::vector<int> EquippedSkinIds;
        CatBodyShape BodyShape = CatBodyShape::Normal;
        CatTailLength TailLength = CatTailLength::Normal;
    };

    /// Raised with the object of an effect costume, once it is attached.
    Event<Handle<SceneObject>> OnEffectSpawned;

    Handle<SkeletonAnimation> Animation();
    Handle<SceneObject> EffectAnchor() const { return _effectAnchor; }

    void Setup(int catId, std::string_view animationName, bool flipX, int sortingOrder, bool loop = true,
               std::span<const int> equippedSkinIds = {}, CatBodyShape bodyShape = CatBodyShape::Normal,
               CatTailLength tailLength = CatTailLength::Normal);
    bool ApplySkin(int catId, std::span<const int> equippedSkinIds = {}, CatBodyShape bodyShape = CatBodyShape::Normal,
                   CatTailLength tailLength = CatTailLength::Normal);
    /// What was last applied.
    const Look& CurrentLook() const { return _look; }
    /// The point of the world at that fraction, from its bottom left, of the picture that the slot shows now; none
    /// while it shows nothing there.
    std::optional<Vec2> PointOnPicture(std::string_view slotName, Vec2 fraction);
    /// Where a finger goes for it: the middle of its head, of its body, and its front paw, in the world.
    std::vector<Vec2> PointsToPress();

    /// A flipped cat faces right.
    void SetFlipX(bool flipX);
    /// Keeps the effect behind the cat, for those who mirror the skeleton themselves.
    void SetEffectAnchorFlip(bool flipX);
    void SetSortingOrder(int sortingOrder);

    /// On track 0. A name that the cat lacks plays `FallbackIdleAnimation`.
    TrackEntryPtr PlayAnimation(std::string_view animationName, bool loop);
    TrackEntryPtr PlayOneShotThenLoop(std::string_view oneShotName, std::string_view loopName);

    /// Stops every track and removes the effect.
    void Cleanup();

private:
    void Bind(Fields& fields) override;
    void OnDestroy() override { DestroyEffect(); }

    Skeleton* FindSkeleton();
    std::string_view ResolveAnimationName(std::string_view name) const;
    void ApplyEffect(const CatSkinData* costume);
    void SpawnEffect(const CatSkinData& costume);
    void DestroyEffect();

    Handle<SkeletonAnimation> _skeletonAnimation;
    Handle<SceneObject> _effectAnchor;
    /// For town cats: the effect sorts with its own cat, not against the neighbours.
    bool _sortsEffectWithCat = false;

    Look _look;
    int _appliedEffectSkinId = 0;
    Handle<SceneObject> _effect;
    std::optional<float> _effectAnchorBaseX;
    std::optional<bool> _appliedAnchorFlip;
};

}  // namespace qm
