/*
 * Moves the house, the props and the ghost tree through one shared place, the house's base
 * position: a stand leaves to the left and the next comes in from the right. Bind must come first,
 * since it records the base poses that the motions start from and return to. A motion kills the
 * tween in its slot before it starts, and the tree tweens write angle and scale fields that the
 * Apply...Pose methods turn into a transform. Where the objects for a motion are absent, its
 * callbacks run at once, so the caller's sequence still goes on.
 */
#include "events/spooky/windows/SpookyHouseView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Log.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "events/spooky/windows/SpookyCatTownTables.h"
#include "ui/cats/UICatSpine.h"

namespace qm {
namespace {

/// Sets the pose of a rectangle so that its normalized point `anchor` stays where it is in the base pose while the
/// rectangle scales by `multiplier` and turns by `degrees` about it.
void ApplyPoseAbout(UIRect& target, Vec2 basePosition, Vec3 baseScale, Vec2 anchor, float degrees, Vec2 multiplier) {
    const Rect rect = target.LocalRect();
    const Vec2 pivot = target.Pivot();
    const float sx = baseScale.x * multiplier.x;
    const float sy = baseScale.y * multiplier.y;
    // The offset from the pivot to the anchor in unscaled local units. It is zero when both are
    // the same point, and the position then stays at the base.
    const float ox = (anchor.x - pivot.x) * rect.Width();
    const float oy = (anchor.y - pivot.y) * rect.Height();
    const float radians = degrees * DegreesToRadians;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // The same offset after scaling and then turning, in the order in which the transform applies
    // them.
    const Vec2 turned{cosine * sx * ox - sine * sy * oy, sine * sx * ox + cosine * sy * oy};
    target.Object().SetLocalScale(Vec3(sx, sy, baseScale.z));
    target.Object().SetLocalRotation(degrees);
    // Shifts the rectangle by the difference between the old and new offsets. For a height of 200,
    // a pivot in the middle, an anchor y of 0 and a base scale of 1, oy is -100; at a multiplier
    // of 0.8 turned.y is -80, so y moves by -100 + 80 = -20 and the lower edge stays put.
    target.SetAnchoredPosition(
        {basePosition.x + baseScale.x * ox - turned.x, basePosition.y + baseScale.y * oy - turned.y});
}

void SetActive(const auto& handle, bool isActive) {
    if (handle) handle->Object().SetActive(isActive);
}

// Inactive objects must be included: SetGlow switches the glow off before it stops the systems,
// and a search of active objects would then find none.
void ForEachParticleSystem(const Handle<SceneObject>& root, const auto& action) {
    if (!root) return;
    for (const auto& system : root->GetComponentsInChildren<ParticleSystem>(Inactive::Include)) action(*system);
}

void RestartParticles(SceneObject& root) {
    for (const auto& system : root.GetComponentsInChildren<ParticleSystem>(Inactive::Include)) {
        system->Clear();
        system->Play();
    }
}

}  // namespace

// Several of these tweens capture `this` in their setters and callbacks, and the sway loops
// forever, so they are killed before the fields they write go away.
SpookyHouseView::~SpookyHouseView() {
    for (const Tween* tween :
         {&_slideTween, &_rewardTween, &_rewardSwayTween, &_treeArtTween, &_doorTween, &_doorCatTween}) {
        tween->Kill();
    }
}

void SpookyHouseView::Bind(Handle<UIRect> houseRoot, std::vector<Handle<SceneObject>> houseArtVariants,
                           Handle<Label> debugTierLabel, Handle<UIRect> doorRoot, Handle<UICatSpine> doorCat,
                           Handle<UIRect> treeRoot, Handle<UIRect> treeArt, Handle<Graphic> treeBranchReward,
                           Handle<Graphic> treeGroundReward, Handle<UICatSpine> treeGroundCat) {
    _houseRoot = std::move(houseRoot);
    _houseArtVariants = std::move(houseArtVariants);
    _debugTierLabel = std::move(debugTierLabel);
    _doorRoot = std::move(doorRoot);
    _doorCat = std::move(doorCat);
    _treeRoot = std::move(treeRoot);
    _treeArt = std::move(treeArt);
    _treeBranchReward = std::move(treeBranchReward);
    _treeGroundReward = std::move(treeGroundReward);
    _treeGroundCat = std::move(treeGroundCat);

    // Base poses are taken once and kept on later calls of Bind. A rebind in the middle of a
    // motion therefore can't record a turned or shrunken pose as the rest pose.
    if (!_hasTreeBranchBaseState && _treeBranchReward) {
        const auto image = _treeBranchReward->Object().GetComponent<Image>();
        // Kept so that ShowTreeBranchReward can put the original picture back when it is given no
        // sprite.
        _treeBranchAuthoredSprite = image ? image->Sprite() : SpriteRef{};
        _treeBranchBasePosition = _treeBranchReward->Rect().AnchoredPosition();
        _treeBranchBaseScale = _treeBranchReward->Object().LocalScale();
        _hasTreeBranchBaseState = true;
    }
    if (!_hasTreeGroundBaseScale) {
        if (_treeGroundReward) _treeGroundRewardBaseScale = _treeGroundReward->Object().LocalScale();
        if (_treeGroundCat) _treeGroundCatBaseScale = _treeGroundCat->Object().LocalScale();
        _hasTreeGroundBaseScale = true;
    }
    if (!_hasTreeArtBaseState && _treeArt) {
        _treeArtBasePosition = _treeArt->AnchoredPosition();
        _treeArtBaseScale = _treeArt->Object().LocalScale();
        _hasTreeArtBaseState = true;
    }
    SetActive(_treeRoot, false);
    // Comes after the captures above because it writes the base poses back through
    // StopTreeBranchMotion and StopTreeArtMotion.
    HideTreeRewards();
    // This position is the place for every stand, not just the house: props slide to it and are
    // parked relative to it.
    if (_houseRoot && !_hasHouseBasePosition) {
        _houseBasePosition = _houseRoot->AnchoredPosition();
        _hasHouseBasePosition = true;
    }
}

void SpookyHouseView::BindTreeEffects(Handle<SceneObject> branchGlowRoot, Handle<SceneObject> groundGlowRoot,
                                      Handle<ParticleSystem> arrivalBats) {
    _treeBranchGlowRoot = std::move(branchGlowRoot);
    _treeGroundGlowRoot = std::move(groundGlowRoot);
    _treeArrivalBats = std::move(arrivalBats);
    SetGlow(_treeBranchGlowRoot, false);
    SetGlow(_treeGroundGlowRoot, false);
    ForEachParticleSystem(_treeArrivalBats ? Handle<SceneObject>(&_treeArrivalBats->Object()) : Handle<SceneObject>{},
                          [](ParticleSystem& bats) { bats.Stop(ParticleStop::EmittingAndClear); });
}

Handle<SceneObject> SpookyHouseView::DoorCatTransform() const {
    return _doorCat ? Handle<SceneObject>(&_doorCat->Object()) : Handle<SceneObject>{};
}

// Falls back to the tree itself, so that a caller still gets a place on the tree when there is no
// branch reward.
Handle<SceneObject> SpookyHouseView::TreeBranchTransform() const {
    if (_treeBranchReward) return &_treeBranchReward->Object();
    return _treeRoot ? Handle<SceneObject>(&_treeRoot->Object()) : Handle<SceneObject>{};
}

// The cat wins while its own active flag is set. ShowTreeGroundCat and ShowTreeGroundReward each
// switch the other's object off, so the answer follows the latest of them. The tree root comes
// last and means that there is no ground object, which PlayTreeGroundCollect tests for.
Handle<SceneObject> SpookyHouseView::TreeGroundTransform() const {
    if (_treeGroundCat && _treeGroundCat->Object().IsActiveSelf()) return &_treeGroundCat->Object();
    if (_treeGroundReward) return &_treeGroundReward->Object();
    return _treeRoot ? Handle<SceneObject>(&_treeRoot->Object()) : Handle<SceneObject>{};
}

// The house.

void SpookyHouseView::ApplyHouseArt(int houseArtIndex) {
    const int count = static_cast<int>(_houseArtVariants.size());
    // Must come before the range check, whose fallback to index 0 needs at least one entry.
    if (count == 0) return;
    // With 3 variants, an index of 3 or -1 is logged and shown as variant 0, so the house is not
    // left without art.
    if (houseArtIndex < 0 || houseArtIndex >= count) {
        Log::Error("[SpookyHouseView] HouseArtIndex({}) 배선 없음 — 외형 세트 {}개. 0번으로 대체해 표시한다.",
                   houseArtIndex, count);
        houseArtIndex = 0;
    }
    for (int i = 0; i < count; ++i) {
        if (_houseArtVariants[i]) _houseArtVariants[i]->SetActive(i == houseArtIndex);
    }
}

// The argument has no name because the label is hidden whatever the tier is.
void SpookyHouseView::ApplyDebugTier(int) {
    SetActive(_debugTierLabel, false);
}

void SpookyHouseView::PlayDoorOpen(Callback onComplete) {
    _doorTween.Kill();
    if (_sounds) _sounds->PlayDoorOpen();
    // Without a door the sound has still played and the caller goes on at once. With one,
    // `onComplete` waits for the full turn plus DoorCatAppearDelay.
    if (!_doorRoot) return Call(onComplete);
    // The leaf turns about its hinge, the vertical axis.
    _doorTween =
        Tween::Sequence(this)
            .Append(Tween::Rotate(_doorRoot, Vec3(0, DoorOpenAngleY, 0), DoorOpenDuration).SetEase(Easing::OutCubic))
            .AppendInterval(DoorCatAppearDelay)
            .AppendCallback([onComplete = std::move(onComplete)] { Call(onComplete); })
            .SetUnscaled();
}

// Closes the door without a tween. The cat's scale is restored because a killed pop leaves it at
// some size in between; whether the cat is shown is not changed here.
void SpookyHouseView::ResetDoor() {
    _doorTween.Kill();
    _doorCatTween.Kill();
    if (_doorCat && _hasDoorCatBaseScale) _doorCat->Object().SetLocalScale(_doorCatBaseScale);
    if (_doorRoot) _doorRoot->Object().SetLocalRotation(Vec3(0));
}

void SpookyHouseView::SetDoorCatVisible(bool isVisible) {
    if (!_doorCat) return;
    _doorCatTween.Kill();
    SceneObject& cat = _doorCat->Object();
    // Taken on the first call, before the pop below has ever changed the scale. Read later, it
    // could be a size from the middle of a pop, and the cat would stay too small.
    if (!_hasDoorCatBaseScale) {
        _doorCatBaseScale = cat.LocalScale();
        _hasDoorCatBaseScale = true;
    }
    if (!isVisible) {
        cat.SetLocalScale(_doorCatBaseScale);
        cat.SetActive(false);
        return;
    }
    cat.SetActive(true);
    if (_sounds) _sounds->PlayDoorCatMeow();
    // Starts small and grows to the base scale; OutBack goes a little past the target before it
    // settles. A second call while the cat is shown plays the meow and the pop again.
    cat.SetLocalScale(_doorCatBaseScale * DoorCatPopStartScale);
    _doorCatTween = Tween::Scale(&cat, _doorCatBaseScale, DoorCatPopDuration).SetEase(Easing::OutBack).SetUnscaled();
}

void SpookyHouseView::ApplyDoorCat(int catId, std::span<const int> skinIds) {
    // Ids of 0 and below leave the current skin as it is.
    if (catId > 0 && _doorCat) _doorCat->ApplySkin(catId, skinIds);
}

// Walking from stand to stand.

void SpookyHouseView::ParkAtRight(UIRect& stand) const {
    // Uses the base y as well, so a prop placed at another height lines up with the house. With a
    // base x of 100 and a slide distance of 1000, a stand parks at 1100 and SlideOut ends at -900.
    stand.SetAnchoredPosition({_houseBasePosition.x + HouseSlideDistance, _houseBasePosition.y});
}

Tween SpookyHouseView::SlideOut(const Handle<UIRect>& stand) const {
    return Tween::AnchoredMoveX(stand, _houseBasePosition.x - HouseSlideDistance, HouseSlideDuration)
        .SetEase(Easing::InCubic);
}

Tween SpookyHouseView::SlideIn(const Handle<UIRect>& stand) const {
    return Tween::AnchoredMoveX(stand, _houseBasePosition.x, HouseSlideDuration).SetEase(Easing::OutCubic);
}

// Runs `middle` between the two halves, once `outgoing` has reached the left. SlideIn has only a
// target x and sets out from wherever `incoming` is, so that stand must be at the right by the
// time `middle` returns.
void SpookyHouseView::PlaySlide(const Handle<UIRect>& outgoing, const Handle<UIRect>& incoming, Callback middle,
                                Callback onArrived) {
    _slideTween.Kill();
    _slideTween = Tween::Sequence(this)
                      .Append(SlideOut(outgoing))
                      .AppendCallback(std::move(middle))
                      .Append(SlideIn(incoming))
                      .AppendCallback([onArrived = std::move(onArrived)] { Call(onArrived); })
                      .SetUnscaled();
}

void SpookyHouseView::PlayAppear(Callback onComplete) {
    _slideTween.Kill();
    if (!_houseRoot || !_hasHouseBasePosition) return Call(onComplete);
    // Done before the tween is built, so the house is out of its place from the start and the
    // slide begins at the right.
    ParkAtRight(*_houseRoot);
    _slideTween =
        Tween::Sequence(this)
            .Append(
                Tween::AnchoredMoveX(_houseRoot, _houseBasePosition.x, HouseAppearDuration).SetEase(Easing::OutCubic))
            .AppendCallback([onComplete = std::move(onComplete)] { Call(onComplete); })
            .SetUnscaled();
}

void SpookyHouseView::PlayMoveToNextHouse(Callback onSwapped, Callback onArrived) {
    _slideTween.Kill();
    // Both callbacks still run, and in the same order as in a real slide, so a caller that changes
    // the house in the first and continues in the second works either way.
    if (!_houseRoot || !_hasHouseBasePosition) {
        Call(onSwapped);
        return Call(onArrived);
    }
    // The house is both the outgoing and the incoming stand. It jumps from left to right in the
    // middle, and `onSwapped` runs there, so a change of its look is not seen at the stand.
    PlaySlide(
        _houseRoot, _houseRoot,
        [this, onSwapped = std::move(onSwapped)] {
            ParkAtRight(*_houseRoot);
            Call(onSwapped);
        },
        std::move(onArrived));
}

void SpookyHouseView::PlayMoveHouseToProp(Handle<UIRect> propRoot, Callback onArrived) {
    _slideTween.Kill();
    if (!_houseRoot || !propRoot || !_hasHouseBasePosition) return Call(onArrived);
    PlaySlide(
        _houseRoot, propRoot,
        [this, propRoot] {
            // The house goes to the right already now, because PlayMovePropToHouse later slides it
            // in from where it finds it.
            ParkAtRight(*_houseRoot);
            propRoot->Object().SetActive(true);
            ParkAtRight(*propRoot);
        },
        std::move(onArrived));
}

void SpookyHouseView::PlayMovePropToProp(Handle<UIRect> fromProp, Handle<UIRect> toProp, Callback onSwapped,
                                         Callback onArrived) {
    _slideTween.Kill();
    if (!fromProp || !toProp || !_hasHouseBasePosition) {
        Call(onSwapped);
        return Call(onArrived);
    }
    PlaySlide(
        fromProp, toProp,
        [this, fromProp, toProp, onSwapped = std::move(onSwapped)] {
            // Both handles may name the same prop, used for two stops in a row. It is then only
            // moved back to the right; otherwise the old prop is switched off and the new one on.
            if (fromProp != toProp) {
                fromProp->Object().SetActive(false);
                toProp->Object().SetActive(true);
            }
            ParkAtRight(*toProp);
            Call(onSwapped);
        },
        std::move(onArrived));
}

void SpookyHouseView::PlayMovePropToHouse(Handle<UIRect> propRoot, Callback onSwapped, Callback onArrived) {
    _slideTween.Kill();
    if (!propRoot || !_houseRoot || !_hasHouseBasePosition) {
        Call(onSwapped);
        return Call(onArrived);
    }
    // The middle step does not park the house. It relies on PlayMoveHouseToProp or
    // PlacePropAtStand having left it at the right when the prop came to the stand.
    PlaySlide(
        propRoot, _houseRoot,
        [propRoot, onSwapped = std::move(onSwapped)] {
            propRoot->Object().SetActive(false);
            Call(onSwapped);
        },
        std::move(onArrived));
}

void SpookyHouseView::PlacePropAtStand(const Handle<UIRect>& propRoot) {
    if (!HasProp(propRoot)) return;
    // A slide still running would go on writing the x of the house or the prop over the positions
    // set below.
    _slideTween.Kill();
    // Leaves the house where PlayMovePropToHouse expects it, just as if the prop had been reached
    // by a slide.
    if (_houseRoot) ParkAtRight(*_houseRoot);
    propRoot->Object().SetActive(true);
    propRoot->SetAnchoredPosition(_houseBasePosition);
}

void SpookyHouseView::HideProp(const Handle<UIRect>& propRoot) {
    SetActive(propRoot, false);
}

// The ghost tree.

void SpookyHouseView::ApplyTreeArtPose() {
    if (!_treeArt || !_hasTreeArtBaseState) return;
    // The width takes up a share of the height that is lost or gained. If the ratio were 0.5, a
    // height of 0.8 would give a width of 1.1, and a height of 1.1 a width of 0.95.
    const Vec2 multiplier{1 + (1 - _treeArtScaleY) * TreeSquashWidthRatio, _treeArtScaleY};
    // The anchor is the middle of the lower edge, so the tree squashes and sways about its foot
    // instead of lifting off the ground.
    ApplyPoseAbout(*_treeArt, _treeArtBasePosition, _treeArtBaseScale, {0.5f, 0}, _treeArtAngle, multiplier);
}

void SpookyHouseView::ApplyTreeBranchPose() {
    if (!_treeBranchReward || !_hasTreeBranchBaseState) return;
    ApplyPoseAbout(_treeBranchReward->Rect(), _treeBranchBasePosition, _treeBranchBaseScale, {0.5f, 0.5f},
                   _treeBranchAngle, Vec2(_treeBranchScaleMultiplier));
}

// Resets the fields as well as the tween, then applies them, because a killed tween leaves the
// tree in a half-finished pose. The shake and the arrival also end through here, so they finish
// exactly on the base pose.
void SpookyHouseView::StopTreeArtMotion() {
    _treeArtTween.Kill();
    _treeArtScaleY = 1;
    _treeArtAngle = 0;
    ApplyTreeArtPose();
}

void SpookyHouseView::StopTreeBranchMotion() {
    _rewardSwayTween.Kill();
    _treeBranchAngle = 0;
    _treeBranchScaleMultiplier = 1;
    ApplyTreeBranchPose();
}

// Only changes _treeArtAngle; the tween that plays it must call ApplyTreeArtPose on update, or
// nothing moves. For an amplitude of 10 the tree swings to 10, -7, 3.5 and 0 degrees, each in one
// step of equal length.
Tween SpookyHouseView::MakeTreeShake(float amplitude) {
    const auto angleTo = [this](float angle) {
        return Tween::To(
                   this, [this] { return _treeArtAngle; }, [this](float value) { _treeArtAngle = value; }, angle,
                   TreeShakeStepDuration)
            .SetEase(Easing::InOutSine);
    };
    return Tween::Sequence(this)
        .Append(angleTo(amplitude))
        .Append(angleTo(-0.7f * amplitude))
        .Append(angleTo(0.35f * amplitude))
        .Append(angleTo(0));
}

void SpookyHouseView::PlayTreeArtShake(float amplitude) {
    // Puts the angle back to 0 first, so the shake starts upright even when it cuts off another
    // shake or the arrival.
    StopTreeArtMotion();
    if (!_hasTreeArtBaseState) return;
    _treeArtTween = MakeTreeShake(amplitude)
                        .OnUpdate([this] { ApplyTreeArtPose(); })
                        .OnComplete([this] { StopTreeArtMotion(); })
                        .SetUnscaled();
}

void SpookyHouseView::ShowTreeBranchReward(SpriteRef sprite) {
    // A collect that is still running would fade the reward and switch it off again at its end.
    _rewardTween.Kill();
    if (!_treeBranchReward) return;
    if (const auto image = _treeBranchReward->Object().GetComponent<Image>()) {
        // An empty sprite brings the authored picture back, so the picture of an earlier reward
        // does not stay on the branch.
        image->SetSprite(sprite ? std::move(sprite) : _treeBranchAuthoredSprite);
    }
    _treeBranchReward->Object().SetActive(true);
    // PlayTreeBranchCollect ends with the alpha at 0 and does not restore it, so it is set here
    // for the next reward.
    _treeBranchReward->SetAlpha(1);
    StopTreeBranchMotion();
}

void SpookyHouseView::ShowTreeGroundReward(SpriteRef sprite) {
    _rewardTween.Kill();
    SetActive(_treeGroundCat, false);
    if (!_treeGroundReward) return;
    // Unlike on the branch, an empty sprite leaves the picture that is already set.
    if (const auto image = _treeGroundReward->Object().GetComponent<Image>(); image && sprite) {
        image->SetSprite(std::move(sprite));
    }
    _treeGroundReward->Object().SetActive(true);
    _treeGroundReward->SetAlpha(1);
    _treeGroundReward->Object().SetLocalScale(_treeGroundRewardBaseScale);
}

// Returns whether the cat is shown. The ground reward is hidden in either case, so after false the
// caller has to call ShowTreeGroundReward if something should lie there.
bool SpookyHouseView::ShowTreeGroundCat(int catId, std::string_view idleAnimation, int animationTrack) {
    _rewardTween.Kill();
    SetActive(_treeGroundReward, false);
    if (catId < 1 || !_treeGroundCat) return false;
    SceneObject& cat = _treeGroundCat->Object();
    cat.SetActive(true);
    cat.SetLocalScale(_treeGroundCatBaseScale);
    // The collect fades this graphic, and one that was cut short leaves it partly transparent.
    if (const auto graphic = _treeGroundCat->Graphic()) graphic->SetAlpha(1);
    if (!_treeGroundCat->ApplySkin(catId)) {
        cat.SetActive(false);
        return false;
    }
    _treeGroundCat->PlayAnimation(animationTrack, idleAnimation, true);
    return true;
}

void SpookyHouseView::PlayTreeArrival() {
    StopTreeArtMotion();
    if (_treeArrivalBats) {
        for (const auto& bats : _treeArrivalBats->Object().GetComponentsInChildren<ParticleSystem>(Inactive::Include)) {
            bats->Stop(ParticleStop::EmittingAndClear);
            bats->Play();
        }
    }
    // The bats above fly even when there is no tree art to move.
    if (!_hasTreeArtBaseState) return;
    const auto scaleTo = [this](float scaleY, Seconds duration, Easing ease) {
        return Tween::To(
                   this, [this] { return _treeArtScaleY; }, [this](float value) { _treeArtScaleY = value; }, scaleY,
                   duration)
            .SetEase(ease);
    };
    // The shake is inserted at time 0 and so runs beside the squash, stretch and settle steps.
    // Both only write fields, and the one update applies height and angle together; two tweens
    // that each set the transform would overwrite one another.
    _treeArtTween = Tween::Sequence(this)
                        .Append(scaleTo(TreeArrivalSquashScaleY, TreeArrivalSquashDuration, Easing::OutQuad))
                        .Append(scaleTo(TreeArrivalStretchScaleY, TreeArrivalStretchDuration, Easing::OutQuad))
                        .Append(scaleTo(1, TreeArrivalSettleDuration, Easing::OutBack))
                        .Insert(0, MakeTreeShake(TreeArrivalShakeAngle))
                        .OnUpdate([this] { ApplyTreeArtPose(); })
                        .OnComplete([this] { StopTreeArtMotion(); })
                        .SetUnscaled();
}

void SpookyHouseView::PlayTreeBranchCollect(float holdSeconds, Callback onPresented) {
    _rewardTween.Kill();
    _rewardSwayTween.Kill();
    if (!_treeBranchReward || !_hasTreeBranchBaseState) return Call(onPresented);

    _treeBranchAngle = 0;
    _treeBranchScaleMultiplier = TreeRewardAppearStartScale;
    // Applied at once, so the reward is not seen at full size before the first update.
    ApplyTreeBranchPose();
    // One loop takes the phase from 0 to 2 pi. The sine is 0 at both ends, so the loops join
    // without a jump; at a quarter of the way the branch is at +TreeBranchSwayAngle, at three
    // quarters at the negative angle. The linear easing keeps the phase even across loops.
    _rewardSwayTween = Tween::Value(this, 0, 2 * std::numbers::pi_v<float>, 2 * TreeBranchSwayHalfPeriod,
                                    [this](float phase) {
                                        _treeBranchAngle = TreeBranchSwayAngle * std::sin(phase);
                                        ApplyTreeBranchPose();
                                    })
                           .SetEase(Easing::Linear)
                           .SetLoops(Tween::Forever)
                           .SetUnscaled();
    SetGlow(_treeBranchGlowRoot, true);

    const auto scaleTo = [this](float multiplier, Seconds duration, Easing ease) {
        return Tween::To(
                   this, [this] { return _treeBranchScaleMultiplier; },
                   [this](float value) { _treeBranchScaleMultiplier = value; }, multiplier, duration)
            .SetEase(ease);
    };
    const auto angleTo = [this](float angle, Seconds duration) {
        return Tween::To(
                   this, [this] { return _treeBranchAngle; }, [this](float value) { _treeBranchAngle = value; }, angle,
                   duration)
            .SetEase(Easing::OutQuad);
    };
    // `holdSeconds` counts from the start and includes the appearance. If that takes 0.3 seconds,
    // a hold of 1 leaves a wait of 0.7, and a hold of 0.2 a wait of 0, so the pop never comes
    // before the reward has fully appeared.
    _rewardTween = Tween::Sequence(this)
                       .Append(scaleTo(1, TreeRewardAppearDuration, Easing::OutBack))
                       .AppendInterval(std::max(0.f, holdSeconds - TreeRewardAppearDuration))
                       .AppendCallback([this] {
                           // The sway has to stop before the pop, which brings the same angle
                           // field back to 0 from wherever the sway left it.
                           _rewardSwayTween.Kill();
                           PlayTreeArtShake(TreeCollectShakeAngle);
                       })
                       .Append(scaleTo(TreeBranchCollectPopScale, TreeBranchCollectPopDuration, Easing::OutBack))
                       .Join(angleTo(0, TreeBranchCollectPopDuration))
                       .Append(scaleTo(TreeBranchVanishScale, TreeBranchVanishDuration, Easing::InQuad))
                       .Join(Tween::Fade(_treeBranchReward, 0, TreeBranchVanishDuration).SetEase(Easing::InQuad))
                       .OnUpdate([this] { ApplyTreeBranchPose(); })
                       .OnComplete([this, onPresented = std::move(onPresented)] {
                           // Switched off before the pose is reset, or the reward would jump back
                           // to full size while still active. `onPresented` comes last, so
                           // whatever it shows next is not undone here.
                           if (_treeBranchReward) _treeBranchReward->Object().SetActive(false);
                           StopTreeBranchMotion();
                           SetGlow(_treeBranchGlowRoot, false);
                           Call(onPresented);
                       })
                       .SetUnscaled();
}

void SpookyHouseView::PlayTreeGroundCollect(float holdSeconds, Callback onPresented) {
    _rewardTween.Kill();
    const Handle<SceneObject> target = TreeGroundTransform();
    // The tree root stands for "nothing on the ground". Going on with it would shrink the whole
    // tree and switch it off.
    if (!target || (_treeRoot && target.Get() == &_treeRoot->Object())) return Call(onPresented);

    const bool isCat = _treeGroundCat && target.Get() == &_treeGroundCat->Object();
    const Vec3 base = isCat ? _treeGroundCatBaseScale : _treeGroundRewardBaseScale;
    Handle<Graphic> graphic;
    if (isCat) {
        graphic = _treeGroundCat->Graphic();
    } else {
        graphic = _treeGroundReward;
    }
    // The full scale is needed while the glow is placed, since TransformPoint takes the current
    // scale into account. At the small start scale the centre would lie closer to the pivot and
    // the glow would sit off the grown reward.
    target->SetLocalScale(base);
    PlaceGroundGlowAt(target);
    target->SetLocalScale(base * TreeGroundAppearStartScale);
    SetGlow(_treeGroundGlowRoot, true);

    Tween sequence =
        Tween::Sequence(this)
            .Append(Tween::Scale(target, base, TreeRewardAppearDuration).SetEase(Easing::OutBack))
            .AppendInterval(std::max(0.f, holdSeconds - TreeRewardAppearDuration))
            .AppendCallback([this] { PlayTreeArtShake(TreeCollectShakeAngle); })
            .Append(Tween::Scale(target, base * TreeGroundPopScale, TreeGroundPopDuration).SetEase(Easing::OutBack))
            .Append(
                Tween::Scale(target, base * TreeGroundVanishScale, TreeGroundVanishDuration).SetEase(Easing::InQuad));
    // Join pairs the fade with the step appended last, the vanish, so it must directly follow it.
    // A cat without a graphic only shrinks.
    if (graphic) sequence.Join(Tween::Fade(graphic, 0, TreeGroundVanishDuration).SetEase(Easing::InQuad));
    _rewardTween = sequence
                       .AppendCallback([this, target, graphic, base, onPresented = std::move(onPresented)] {
                           SetGlow(_treeGroundGlowRoot, false);
                           // Runs while the target is still active, so TreeGroundTransform still
                           // finds the cat if the cat was collected. The handle is tested only
                           // afterwards, as the object may be gone by then.
                           Call(onPresented);
                           if (!target) return;
                           target->SetActive(false);
                           // Scale and alpha go back to their rest values once the object is
                           // hidden, so the restored size is not seen.
                           target->SetLocalScale(base);
                           if (graphic) graphic->SetAlpha(1);
                       })
                       .SetUnscaled();
}

void SpookyHouseView::PlaceGroundGlowAt(const Handle<SceneObject>& target) {
    if (!_treeGroundGlowRoot || !target) return;
    std::optional<Vec2> centre;
    if (_treeGroundCat && target.Get() == &_treeGroundCat->Object()) {
        if (const auto graphic = _treeGroundCat->Graphic()) {
            // The cat is centred on the bounds of what its graphic draws, not on its rectangle.
            // With no graphic or with empty bounds the glow stays where it was.
            const Rect bounds = graphic->LocalBounds();
            if (!bounds.IsEmpty()) centre = graphic->Object().TransformPoint(bounds.Center());
        }
    } else if (const auto rect = UIRect::Of(*target)) {
        centre = target->TransformPoint(rect->LocalRect().Center());
    }
    // Keeps the glow's own z, so its depth in the scene does not change.
    if (centre) _treeGroundGlowRoot->SetPosition(Vec3(*centre, _treeGroundGlowRoot->Position().z));
}

void SpookyHouseView::SetGlow(const Handle<SceneObject>& glow, bool isOn) {
    if (!glow) return;
    if (isOn) {
        // The object has to be active first, because particle systems on an inactive object do not
        // play.
        glow->SetActive(true);
        RestartParticles(*glow);
        return;
    }
    glow->SetActive(false);
    // Clears the particles too, so that none from this run are left when the glow is switched on
    // again.
    ForEachParticleSystem(glow, [](ParticleSystem& system) { system.Stop(ParticleStop::EmittingAndClear); });
}

// Clears what hangs on and lies under the tree but leaves the tree itself as it is; Bind and
// StopAll switch that off separately. The scale and alpha of the ground objects are not reset
// here, since the Show methods set them.
void SpookyHouseView::HideTreeRewards() {
    _rewardTween.Kill();
    StopTreeBranchMotion();
    StopTreeArtMotion();
    SetActive(_treeBranchReward, false);
    SetActive(_treeGroundReward, false);
    SetActive(_treeGroundCat, false);
    SetGlow(_treeBranchGlowRoot, false);
    SetGlow(_treeGroundGlowRoot, false);
    if (_treeArrivalBats) {
        for (const auto& bats : _treeArrivalBats->Object().GetComponentsInChildren<ParticleSystem>(Inactive::Include)) {
            bats->Stop(ParticleStop::EmittingAndClear);
        }
    }
}

// Brings the house back to its place, closes the door and hides the tree. Props and the door cat
// keep their visibility; HideProp and SetDoorCatVisible change that.
void SpookyHouseView::StopAll() {
    // Must precede the placing of the house below, or the slide would move it away again.
    _slideTween.Kill();
    ResetDoor();
    if (_houseRoot && _hasHouseBasePosition) _houseRoot->SetAnchoredPosition(_houseBasePosition);
    HideTreeRewards();
    SetActive(_treeRoot, false);
}

}  // namespace qm
