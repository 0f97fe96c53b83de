/*
 * Declares the view that shows one stop of the street at a time and animates the change to the
 * next. Its objects arrive through three binding calls, for the main objects, the tree's effects
 * and the sounds. Moves take prop roots and callbacks from the caller, so the tree and a stand
 * owned elsewhere go through the same interface. Between calls the view keeps base places and
 * scales, each guarded by a flag, the tree's current pose as plain numbers, and one tween for each
 * kind of motion.
 */
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "core/Handle.h"
#include "engine/render/image/Sprite.h"
#include "engine/tween/Tween.h"
#include "events/spooky/SpookyCatTownTypes.h"

namespace qm {

// Names alone are enough here because the view holds these types through handles, pointers and
// references. Code that looks inside them needs their full headers.
class Graphic;
class Label;
class ParticleSystem;
class SceneObject;
class SpookyCatTownSoundTable;
class UICatSpine;
class UIRect;

/// The stop of the spooky street: a house whose door opens on a cat, or the ghost tree with a reward on its branch or
/// under it, or the ghost's stand, which the game view hands in as a prop. All three share one place; a move slides
/// the one that stands there out to the left and the next in from the right. It keeps one animation per slot, and
/// one that is cut short never calls back.
class SpookyHouseView : public Tracked {
public:
    using Callback = std::function<void()>;

    static constexpr float DoorCatPopStartScale = 0.55f;
    static constexpr float DoorCatPopDuration = 0.3f;
    static constexpr float DoorOpenAngleY = -75;
    static constexpr float DoorOpenDuration = 0.35f;
    static constexpr float DoorCatAppearDelay = 0.25f;
    static constexpr float HouseSlideDuration = 0.25f;
    static constexpr float HouseAppearDuration = 0.5f;
    // A slide of this length within `HouseSlideDuration` averages 900 / 0.25 = 3600 units a
    // second, so changing either constant alone changes the speed.
    static constexpr float HouseSlideDistance = 900;
    static constexpr float TreeArrivalSquashScaleY = 0.93f;
    static constexpr float TreeArrivalStretchScaleY = 1.04f;
    static constexpr float TreeSquashWidthRatio = 0.6f;
    static constexpr float TreeArrivalSquashDuration = 0.08f;
    static constexpr float TreeArrivalStretchDuration = 0.12f;
    static constexpr float TreeArrivalSettleDuration = 0.18f;
    static constexpr float TreeArrivalShakeAngle = 2.5f;
    static constexpr float TreeCollectShakeAngle = 1.2f;
    static constexpr float TreeShakeStepDuration = 0.07f;
    static constexpr float TreeRewardAppearStartScale = 0.6f;
    static constexpr float TreeRewardAppearDuration = 0.3f;
    static constexpr float TreeBranchSwayAngle = 7;
    // Half a period, so a full sway back and forth takes 0.9 seconds.
    static constexpr float TreeBranchSwayHalfPeriod = 0.45f;
    static constexpr float TreeBranchCollectPopScale = 1.25f;
    static constexpr float TreeBranchCollectPopDuration = 0.14f;
    static constexpr float TreeBranchVanishScale = 1.4f;
    static constexpr float TreeBranchVanishDuration = 0.08f;
    static constexpr float TreeGroundAppearStartScale = 0.4f;
    static constexpr float TreeGroundPopScale = 1.12f;
    static constexpr float TreeGroundPopDuration = 0.18f;
    static constexpr float TreeGroundVanishScale = 1.25f;
    static constexpr float TreeGroundVanishDuration = 0.08f;

    SpookyHouseView() = default;
    // A copy would hold the same scene objects as the first view, and two sets of tweens could
    // then pull at them.
    SpookyHouseView(const SpookyHouseView&) = delete;
    SpookyHouseView& operator=(const SpookyHouseView&) = delete;
    ~SpookyHouseView();

    void Bind(Handle<UIRect> houseRoot, std::vector<Handle<SceneObject>> houseArtVariants, Handle<Label> debugTierLabel,
              Handle<UIRect> doorRoot, Handle<UICatSpine> doorCat, Handle<UIRect> treeRoot, Handle<UIRect> treeArt,
              Handle<Graphic> treeBranchReward, Handle<Graphic> treeGroundReward, Handle<UICatSpine> treeGroundCat);
    void BindTreeEffects(Handle<SceneObject> branchGlowRoot, Handle<SceneObject> groundGlowRoot,
                         Handle<ParticleSystem> arrivalBats);
    // Keeps the pointer and copies nothing, so the table has to outlive its use by this view.
    void BindSounds(const SpookyCatTownSoundTable* sounds) { _sounds = sounds; }

    // A root alone is not enough: slides are measured from the recorded stand place, so until that
    // is known the answer is false for every prop.
    bool HasProp(const Handle<UIRect>& propRoot) const { return propRoot && _hasHouseBasePosition; }
    bool HasTree() const { return HasProp(_treeRoot); }
    Handle<UIRect> HouseTransform() const { return _houseRoot; }
    Handle<UIRect> TreeRoot() const { return _treeRoot; }
    // Defined out of line, as are the two tree getters below, because the bound type is incomplete
    // in this header.
    Handle<SceneObject> DoorCatTransform() const;
    Handle<SceneObject> TreeBranchTransform() const;
    Handle<SceneObject> TreeGroundTransform() const;
    // Reads as zero until the place is recorded. The value cannot show the difference, but
    // `HasProp` with a valid root does.
    Vec2 StandPlace() const { return _houseBasePosition; }

    void ApplyHouseArt(int houseArtIndex);
    void ApplyDebugTier(int tier);

    void PlayDoorOpen(Callback onComplete);
    void ResetDoor();
    void SetDoorCatVisible(bool isVisible);
    void ApplyDoorCat(int catId, std::span<const int> skinIds);

    void PlayAppear(Callback onComplete);
    void PlayMoveToNextHouse(Callback onSwapped, Callback onArrived);
    // Unlike the other three moves this one has no callback for the swap, so a caller hears only
    // of the arrival.
    void PlayMoveHouseToProp(Handle<UIRect> propRoot, Callback onArrived);
    void PlayMovePropToProp(Handle<UIRect> fromProp, Handle<UIRect> toProp, Callback onSwapped, Callback onArrived);
    void PlayMovePropToHouse(Handle<UIRect> propRoot, Callback onSwapped, Callback onArrived);
    void PlacePropAtStand(const Handle<UIRect>& propRoot);
    void HideProp(const Handle<UIRect>& propRoot);

    void ShowTreeBranchReward(SpriteRef sprite);
    void ShowTreeGroundReward(SpriteRef sprite);
    bool ShowTreeGroundCat(int catId, std::string_view idleAnimation, int animationTrack);
    void PlayTreeArrival();
    void PlayTreeBranchCollect(float holdSeconds, Callback onPresented);
    void PlayTreeGroundCollect(float holdSeconds, Callback onPresented);
    void HideTreeRewards();

    void StopAll();

private:
    // Invoking an empty `std::function` throws, so this check is what lets a caller pass no
    // callback.
    static void Call(const Callback& callback) {
        if (callback) callback();
    }
    // Takes a reference, so the handle must be checked before the call.
    void ParkAtRight(UIRect& stand) const;
    // Being const, it cannot put the tween into `_slideTween`. The caller receives it and has to
    // keep or chain it.
    Tween SlideOut(const Handle<UIRect>& stand) const;
    Tween SlideIn(const Handle<UIRect>& stand) const;
    /// Out, the middle, in, and `onArrived`.
    void PlaySlide(const Handle<UIRect>& outgoing, const Handle<UIRect>& incoming, Callback middle, Callback onArrived);

    void ApplyTreeArtPose();
    void ApplyTreeBranchPose();
    void StopTreeArtMotion();
    void StopTreeBranchMotion();
    Tween MakeTreeShake(float amplitude);
    void PlayTreeArtShake(float amplitude);
    void PlaceGroundGlowAt(const Handle<SceneObject>& target);
    static void SetGlow(const Handle<SceneObject>& glow, bool isOn);

    // Null until `BindSounds` is called, so any use has to allow for a view without sounds.
    const SpookyCatTownSoundTable* _sounds = nullptr;
    Handle<UIRect> _houseRoot;
    std::vector<Handle<SceneObject>> _houseArtVariants;
    Handle<Label> _debugTierLabel;
    Handle<UIRect> _doorRoot;
    Handle<UICatSpine> _doorCat;
    Handle<UIRect> _treeRoot;
    Handle<Graphic> _treeBranchReward;
    SpriteRef _treeBranchAuthoredSprite;
    Vec2 _treeBranchBasePosition{0};
    Vec3 _treeBranchBaseScale{1};
    // Tells a recorded pose from the defaults above. Zero and one are also valid recorded values,
    // so they cannot serve as the mark.
    bool _hasTreeBranchBaseState = false;
    Handle<Graphic> _treeGroundReward;
    Handle<UICatSpine> _treeGroundCat;
    Vec3 _treeGroundRewardBaseScale{1};
    Vec3 _treeGroundCatBaseScale{1};
    // One flag covers the base scales of both the ground reward and the ground cat, so the two
    // have to be recorded together.
    bool _hasTreeGroundBaseScale = false;
    Handle<UIRect> _treeArt;
    Vec2 _treeArtBasePosition{0};
    Vec3 _treeArtBaseScale{1};
    bool _hasTreeArtBaseState = false;
    Handle<SceneObject> _treeBranchGlowRoot;
    Handle<SceneObject> _treeGroundGlowRoot;
    Handle<ParticleSystem> _treeArrivalBats;
    // Scale 1 and angle 0 are the neutral pose, here and for the branch below.
    float _treeArtScaleY = 1;
    float _treeArtAngle = 0;
    float _treeBranchAngle = 0;
    float _treeBranchScaleMultiplier = 1;
    Vec2 _houseBasePosition{0};
    bool _hasHouseBasePosition = false;
    // Each kind of motion has a tween of its own, so stopping a door or a shake need not stop a
    // slide.
    Tween _slideTween;
    Tween _rewardTween;
    Tween _rewardSwayTween;
    Tween _treeArtTween;
    Tween _doorTween;
    Tween _doorCatTween;
    Vec3 _doorCatBaseScale{1};
    // While false, `_doorCatBaseScale` is only its default of one and not a scale read from the
    // cat.
    bool _hasDoorCatBaseScale = false;
};

}  // namespace qm
