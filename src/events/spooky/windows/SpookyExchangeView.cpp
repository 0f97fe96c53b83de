/*
 * Runs the ghost's exchange stand: EnterStand resets it, picks a look and fades it in,
 * ShowAcceptedReward plays the reward, and the vanish methods fade it out and report through a
 * callback. Scale and tilt are not tweened on the object itself. Tweens change
 * _ghostScaleMultiplier and _ghostReactAngle, and ApplyGhostPose lays them over the base that
 * EnsureGhostArt recorded, while bob and rise move the position directly. StopAll ends the tweens
 * and restores the resting state, so it opens EnterStand and closes the view's life. The tweens
 * run on unscaled time.
 */
#include "events/spooky/windows/SpookyExchangeView.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "events/spooky/windows/SpookyCatTownTables.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

SpookyExchangeView::~SpookyExchangeView() {
    // The tweens capture this, so they have to end before the members go.
    StopAll();
}

void SpookyExchangeView::Bind(Handle<SceneObject> root, Handle<UIRect> standRoot,
                              std::vector<Handle<SceneObject>> appearances, Handle<Label> titleLabel,
                              Handle<Label> costLabel, Handle<SceneObject> rewardRoot, Handle<Image> rewardIcon,
                              Handle<Label> rewardAmountLabel, Callback onExchangeClicked) {
    _root = std::move(root);
    _standRoot = std::move(standRoot);
    _appearanceVariants = std::move(appearances);
    _titleLabel = std::move(titleLabel);
    _costLabel = std::move(costLabel);
    _rewardRoot = std::move(rewardRoot);
    _rewardIcon = std::move(rewardIcon);
    _rewardAmountLabel = std::move(rewardAmountLabel);
    _onExchangeClicked = std::move(onExchangeClicked);
    // The stand stays hidden until EnterStand turns it on.
    if (_standRoot) _standRoot->Object().SetActive(false);
    SetRewardVisible(false);
}

void SpookyExchangeView::Unbind() {
    // The motion stops before the callback is dropped. The widget handles are kept, so the view
    // still has its stand afterwards.
    StopAll();
    _onExchangeClicked = nullptr;
}

Handle<SceneObject> SpookyExchangeView::RewardTransform() const {
    // Without an icon the stand itself serves as the place the reward comes from; the result is
    // null when both are missing.
    if (_rewardIcon) return &_rewardIcon->Object();
    return _standRoot ? Handle<SceneObject>(&_standRoot->Object()) : Handle<SceneObject>{};
}

bool SpookyExchangeView::IsGhostInFront() const {
    return _ghostFrontCanvas && _ghostFrontCanvas->OverridesSorting();
}

void SpookyExchangeView::SetVisible(bool isVisible) {
    // Only the root is switched; running tweens are not stopped here.
    if (_root) _root->SetActive(isVisible);
}

void SpookyExchangeView::SetRewardVisible(bool isVisible) {
    if (_rewardRoot) _rewardRoot->SetActive(isVisible);
}

int SpookyExchangeView::PickRandomAppearanceIndex() const {
    const int count = static_cast<int>(_appearanceVariants.size());
    // With no look or a single one there is nothing to choose, so the index is 0, which EnterStand
    // accepts even for an empty list.
    return count >= 2 ? Random::Shared().Next(count) : 0;
}

void SpookyExchangeView::SetExchangeInteractable(bool isInteractable) const {
    if (ExchangeInteractableSetter) ExchangeInteractableSetter(isInteractable);
}

void SpookyExchangeView::HandleExchangeClicked() const {
    if (_onExchangeClicked) _onExchangeClicked();
}

void SpookyExchangeView::EnsureGhostArt() {
    if (!_standGroup && _standRoot) _standGroup = _standRoot->Object().GetOrAddComponent<CanvasGroup>();
    // The base is recorded once. A later reading could catch the ghost in mid-bob or squashed and
    // would make that its resting pose. Until a usable look is found, each call tries again.
    if (_hasGhostArtBaseState) return;
    const auto first = std::ranges::find_if(_appearanceVariants, [](const auto& look) { return bool(look); });
    if (first == _appearanceVariants.end()) return;
    const Handle<SceneObject> parent = (*first)->Parent();
    UIRect* const parentRect = parent ? UIRect::Of(*parent) : nullptr;
    // The looks must share a parent of their own. If that parent were the stand, moving and
    // scaling the ghost would carry the whole stand along, so the ghost then gets no motion and
    // the stand only fades.
    if (!parentRect || (_standRoot && parentRect == _standRoot.Get())) return;
    _ghostArtRoot = parentRect;
    _ghostArtBasePosition = parentRect->AnchoredPosition();
    _ghostArtBaseScale = parent->LocalScale();
    _ghostGroup = parent->GetOrAddComponent<CanvasGroup>();
    _hasGhostArtBaseState = true;
}

void SpookyExchangeView::ApplyGhostPose() {
    if (!_ghostArtRoot) return;
    SceneObject& ghost = _ghostArtRoot->Object();
    ghost.SetLocalRotation(_ghostReactAngle);
    // The multipliers are relative to the recorded scale: a base of 2 with a multiplier of 0.5
    // gives 1. Depth is kept, and position is left out because the bob and the rise write it.
    ghost.SetLocalScale({_ghostArtBaseScale.x * _ghostScaleMultiplier.x, _ghostArtBaseScale.y * _ghostScaleMultiplier.y,
                         _ghostArtBaseScale.z});
}

// Changes only the stored multiplier. The sequence that holds this tween must call ApplyGhostPose
// in its OnUpdate, or nothing moves on screen.
Tween SpookyExchangeView::MultiplierTo(Vec2 to, Seconds duration, Easing ease) {
    return Tween::To(
               this, [this] { return _ghostScaleMultiplier; }, [this](Vec2 value) { _ghostScaleMultiplier = value; },
               to, duration)
        .SetEase(ease);
}

void SpookyExchangeView::EnterStand(int appearanceIndex, const std::string& costText, bool canExchange) {
    // Clears what the last visit left behind, such as a faded stand, a hidden cost label or a
    // ghost in front, before the new look is set.
    StopAll();
    if (_standRoot) _standRoot->Object().SetActive(true);
    SetRewardVisible(false);

    const int count = static_cast<int>(_appearanceVariants.size());
    if (count > 0) {
        if (appearanceIndex < 0 || appearanceIndex >= count) {
            Log::Error("[SpookyExchangeView] AppearanceIndex({}) 배선 없음 — 외형 {}종. 0번으로 대체해 표시한다.",
                       appearanceIndex, count);
            // An index out of range falls back to the first look, so that the stand does not
            // appear without a ghost.
            appearanceIndex = 0;
        }
        for (int i = 0; i < count; ++i) {
            if (_appearanceVariants[i]) _appearanceVariants[i]->SetActive(i == appearanceIndex);
        }
    }
    if (_titleLabel) _titleLabel->SetText(Localize("UI/LiveOpsEvent/7/Exchange/Title"));
    if (_costLabel) _costLabel->SetText(Localize("UI/LiveOpsEvent/7/Exchange/Cost", {{"COST", costText}}));
    SetExchangeInteractable(canExchange);

    if (!_standRoot) return;
    EnsureGhostArt();
    _enterTween.Kill();
    if (_sounds) _sounds->PlayGhostAppear();
    // EnsureGhostArt has just made sure of the group, as the stand root exists here. The alpha is
    // set at once, so the stand does not flash at full strength before the fade begins.
    _standGroup->SetAlpha(GhostStartAlpha);
    Tween entrance =
        Tween::Sequence(this).Append(Tween::Fade(_standGroup, 1, GhostFadeInDuration).SetEase(Easing::OutSine));
    if (_ghostArtRoot) {
        _ghostScaleMultiplier = GhostMaterializeStartScale;
        // Puts the small starting pose on screen now, without waiting for the tween's first
        // update.
        ApplyGhostPose();
        entrance.Join(MultiplierTo({1, 1}, GhostFadeInDuration, Easing::OutSine)).OnUpdate([this] {
            ApplyGhostPose();
        });
    }
    _enterTween = entrance.SetUnscaled();
    if (!_ghostArtRoot) return;
    _bobTween.Kill();
    // The bob swings between the base height and GhostBobDistance above it, so it has to start
    // exactly at the base.
    _ghostArtRoot->SetAnchoredPosition(_ghostArtBasePosition);
    _bobTween = Tween::AnchoredMoveY(_ghostArtRoot, _ghostArtBasePosition.y + GhostBobDistance, GhostBobDuration)
                    .SetEase(Easing::InOutSine)
                    .SetLoops(Tween::Forever, LoopType::Yoyo)
                    .SetDelay(GhostFadeInDuration)
                    .SetUnscaled();
}

void SpookyExchangeView::PlayReact() {
    if (!_hasGhostArtBaseState) return;
    _reactTween.Kill();
    // A reaction cut short may have left the ghost squashed or tilted, so a new one starts from
    // rest.
    _ghostScaleMultiplier = {1, 1};
    _ghostReactAngle = 0;
    const auto angleTo = [this](float angle) {
        return Tween::To(
                   this, [this] { return _ghostReactAngle; }, [this](float value) { _ghostReactAngle = value; }, angle,
                   GhostReactShimmyStepDuration)
            .SetEase(Easing::InOutSine);
    };
    const float shimmy = GhostReactShimmyAngle;
    _reactTween = Tween::Sequence(this)
                      .Append(MultiplierTo(GhostReactSquashScale, GhostReactSquashDuration, Easing::OutQuad))
                      .Append(MultiplierTo(GhostReactStretchScale, GhostReactStretchDuration, Easing::OutQuad))
                      .Append(MultiplierTo({1, 1}, GhostReactSettleDuration, Easing::OutBack))
                      .Insert(0, Tween::Sequence(this)
                                     .Append(angleTo(shimmy))
                                     .Append(angleTo(-0.7f * shimmy))
                                     .Append(angleTo(0.35f * shimmy))
                                     .Append(angleTo(0)))
                      .OnUpdate([this] { ApplyGhostPose(); })
                      .OnComplete([this] {
                          // Sets the exact resting values at the end, so that no rounding from the
                          // tweens stays in the pose.
                          _ghostReactAngle = 0;
                          _ghostScaleMultiplier = {1, 1};
                          ApplyGhostPose();
                      })
                      .SetUnscaled();
}

float SpookyExchangeView::ShowAcceptedReward(SpriteRef icon, int amount, float appearDelaySeconds,
                                             Callback onPresented) {
    _rewardTween.Kill();
    if (_titleLabel) _titleLabel->SetText(Localize("UI/LiveOpsEvent/7/Exchange/Accepted"));
    // The label stays hidden until StopAll shows it again, which the next EnterStand does.
    if (_costLabel) _costLabel->Object().SetActive(false);
    SetExchangeInteractable(false);
    PlayReact();

    // Decided before the icon is moved away below, because the sequence and the returned time both
    // depend on it.
    const bool hasIcon = _rewardIcon && icon;
    if (hasIcon) _rewardIcon->SetSprite(std::move(icon));
    if (_rewardAmountLabel) _rewardAmountLabel->SetText(std::to_string(amount));
    SetRewardVisible(false);

    const float delay = std::max(0.f, appearDelaySeconds);
    Tween sequence = Tween::Sequence(this);
    if (delay > 0) sequence.AppendInterval(delay);
    sequence.AppendCallback([this] {
        // The root is shown only after the delay, already at its small starting scale, so the
        // full-size reward is never seen first.
        if (!_rewardRoot) return;
        _rewardRoot->SetActive(true);
        _rewardRoot->SetLocalScale(RewardAppearStartScale);
    });
    if (_rewardRoot) {
        sequence.Append(Tween::Scale(_rewardRoot, 1, RewardAppearDuration).SetEase(Easing::OutBack));
    } else {
        // Without a root the same time passes empty, so onPresented keeps its moment and the
        // returned time stays true.
        sequence.AppendInterval(RewardAppearDuration);
    }
    sequence.AppendInterval(RewardHoldDuration);
    if (hasIcon) {
        // onPresented comes at the peak of the pop, before the icon shrinks back.
        sequence.Append(Tween::Scale(_rewardIcon, RewardPopScale, RewardPopDuration).SetEase(Easing::OutBack))
            .AppendCallback(onPresented)
            .Append(Tween::Scale(_rewardIcon, 1, RewardPopDuration).SetEase(Easing::InQuad));
    } else {
        sequence.AppendCallback(onPresented);
    }
    _rewardTween = sequence.SetUnscaled();
    // The time from this call until onPresented, not until the end of the sequence: the icon's way
    // back is left out, and a negative delay counts as 0.
    return delay + RewardAppearDuration + RewardHoldDuration + (hasIcon ? RewardPopDuration : 0);
}

void SpookyExchangeView::PlayGhostLeave() {
    PlayGhostVanish(GhostLeaveDuration, nullptr);
}

void SpookyExchangeView::PlayGhostVanish(float duration, Callback onVanished) {
    EnsureGhostArt();
    _leaveTween.Kill();
    // The bob writes the same position as the rise below, so it has to end first.
    _bobTween.Kill();
    // The interval gives the sequence its full length even without a group or ghost art, so
    // onVanished still comes after the given duration.
    Tween sequence = Tween::Sequence(this).AppendInterval(duration);
    if (_standGroup) sequence.Insert(0, Tween::Fade(_standGroup, 0, duration).SetEase(Easing::InQuad));
    if (_ghostArtRoot) {
        sequence
            .Insert(0, Tween::AnchoredMoveY(_ghostArtRoot, _ghostArtRoot->AnchoredPosition().y + GhostLeaveRiseDistance,
                                            duration)
                           .SetEase(Easing::OutQuad))
            .Insert(0, MultiplierTo(GhostVanishEndScale, duration, Easing::InQuad))
            .OnUpdate([this] { ApplyGhostPose(); });
    }
    _leaveTween = sequence
                      .AppendCallback([onVanished = std::move(onVanished)] {
                          if (onVanished) onVanished();
                      })
                      .SetUnscaled();
}

void SpookyExchangeView::PlayGhostVanishInPlace(Callback onVanished) {
    const float roll = JumpScareRoll ? JumpScareRoll() : Random::Shared().Value();
    // A scare needs a roll strictly below the chance, so with a chance of 0 even a roll of 0
    // vanishes plainly. The plain way is the shared PlayGhostVanish, which also lifts the ghost.
    if (roll >= GhostJumpScareChance) return PlayGhostVanish(GhostVanishInPlaceDuration, std::move(onVanished));
    EnsureGhostArt();
    _leaveTween.Kill();
    _bobTween.Kill();
    // Without ghost art there is nothing to lunge, so the plain vanish takes over, and no scare
    // sound plays.
    if (!_ghostArtRoot) return PlayGhostVanish(GhostVanishInPlaceDuration, std::move(onVanished));

    if (_sounds) _sounds->PlayGhostJumpScare();
    Tween sequence =
        Tween::Sequence(this)
            .Append(MultiplierTo(Vec2(GhostJumpScareWindupScale), GhostJumpScareWindupDuration, Easing::OutQuad))
            .AppendCallback([this] { BringGhostToFront(); })
            .Append(MultiplierTo(Vec2(GhostJumpScareLungeScale), GhostJumpScareLungeDuration, Easing::InQuad))
            .Append(MultiplierTo(Vec2(GhostJumpScareFadeEndScale), GhostJumpScareFadeDuration, Easing::OutQuad));
    // Joined to the step appended last, so the stand fades while the ghost passes to its final
    // scale. A step added in between would shift the fade.
    if (_standGroup) sequence.Join(Tween::Fade(_standGroup, 0, GhostJumpScareFadeDuration).SetEase(Easing::InQuad));
    // Nothing here undoes the pose, the alpha or the sorting. The ghost stays in front and faded
    // until StopAll runs.
    _leaveTween = sequence.OnUpdate([this] { ApplyGhostPose(); })
                      .AppendCallback([onVanished = std::move(onVanished)] {
                          if (onVanished) onVanished();
                      })
                      .SetUnscaled();
}

void SpookyExchangeView::BringGhostToFront() {
    if (!_ghostArtRoot) return;
    const Handle<SceneObject> parent = _ghostArtRoot->Object().Parent();
    // The search starts at the parent, because the ghost may already carry its own canvas from an
    // earlier scare and would find that one.
    const Handle<Canvas> outer = parent ? parent->GetComponentInParent<Canvas>(Inactive::Include) : Handle<Canvas>{};
    if (!outer) return;
    if (!_ghostFrontCanvas) _ghostFrontCanvas = _ghostArtRoot->Object().GetOrAddComponent<Canvas>();
    _ghostFrontCanvas->SetOverrideSorting(true);
    _ghostFrontCanvas->SetSortingLayer(outer->SortingLayer());
    // One above the surrounding canvas on the same layer: an outer order of 10 puts the ghost at
    // 11.
    _ghostFrontCanvas->SetSortingOrder(outer->SortingOrder() + 1);
}

void SpookyExchangeView::SendGhostBack() {
    // The canvas stays on the ghost for the next scare, and only its override is turned off.
    if (_ghostFrontCanvas) _ghostFrontCanvas->SetOverrideSorting(false);
}

void SpookyExchangeView::StopGhostMotion() {
    // The tweens are killed before the values are reset, so none of them can write over the
    // resting pose.
    _bobTween.Kill();
    _reactTween.Kill();
    _leaveTween.Kill();
    _ghostReactAngle = 0;
    _ghostScaleMultiplier = {1, 1};
    if (_ghostGroup) _ghostGroup->SetAlpha(1);
    SendGhostBack();
    if (_ghostArtRoot) _ghostArtRoot->SetAnchoredPosition(_ghostArtBasePosition);
    // The reset fields reach the object only through this call.
    ApplyGhostPose();
}

void SpookyExchangeView::StopAll() {
    _rewardTween.Kill();
    _enterTween.Kill();
    if (_standGroup) _standGroup->SetAlpha(1);
    StopGhostMotion();
    // Icon and root are scaled separately by the reward sequence, so a cut in mid-pop needs both
    // put back.
    if (_rewardIcon) _rewardIcon->Object().SetLocalScale(1);
    if (_rewardRoot) _rewardRoot->SetLocalScale(1);
    if (_costLabel) _costLabel->Object().SetActive(true);
    // The reward is hidden, but the stand root keeps its active state, and with its alpha back at
    // 1 a vanished stand that is still active shows again.
    SetRewardVisible(false);
}

}  // namespace qm
