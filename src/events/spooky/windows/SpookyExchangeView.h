/*
 * Declares the view of one stand and keeps what its motion needs: handles to the scene objects,
 * separate tween slots, and the ghost's pose as a base position and scale plus an angle and a
 * scale multiplier. Bind supplies the objects and BindSounds the sound table, and callers then
 * drive the stand through the Enter, Show and Play methods. ShowAcceptedReward and
 * PlayGhostVanishInPlace take a callback through which the caller can carry on.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Handle.h"
#include "engine/render/image/Sprite.h"
#include "engine/tween/Tween.h"

namespace qm {

class Canvas;
class CanvasGroup;
class Image;
class Label;
class SceneObject;
class SpookyCatTownSoundTable;
class UIRect;

/// The ghost's stand on the spooky street: the ghost drifts in and hovers over its offer, wobbles when the player
/// takes it and shows what was bought, then leaves, now and then with a jump at the player. The offer is taken with
/// the game view's knock button, so no control of the stand calls back.
class SpookyExchangeView : public Tracked {
public:
    using Callback = std::function<void()>;

    static constexpr float RewardPopScale = 1.15f;
    static constexpr float RewardPopDuration = 0.2f;
    static constexpr float RewardHoldDuration = 0.35f;
    static constexpr float RewardAppearStartScale = 0.2f;
    static constexpr float RewardAppearDuration = 0.3f;
    static constexpr float GhostFadeInDuration = 0.5f;
    static constexpr float GhostStartAlpha = 0;
    static constexpr float GhostBobDistance = 9;
    static constexpr float GhostBobDuration = 1.1f;
    // Taken one after another, squash, stretch and settle last 0.1 + 0.12 + 0.22 = 0.44 seconds.
    static constexpr float GhostReactSquashDuration = 0.1f;
    static constexpr float GhostReactStretchDuration = 0.12f;
    static constexpr float GhostReactSettleDuration = 0.22f;
    static constexpr float GhostReactShimmyAngle = 6;
    static constexpr float GhostReactShimmyStepDuration = 0.07f;
    static constexpr float GhostLeaveRiseDistance = 30;
    static constexpr float GhostLeaveDuration = 0.25f;
    static constexpr float GhostVanishInPlaceDuration = 0.4f;
    // A probability on the same [0, 1) scale as JumpScareRoll; 0.25 stands for one in four.
    static constexpr float GhostJumpScareChance = 0.25f;
    // Windup, lunge and fade add up to 0.08 + 0.16 + 0.16 = 0.4 seconds, the same as
    // GhostVanishInPlaceDuration. A change to one of them makes the two ways of vanishing differ
    // in length.
    static constexpr float GhostJumpScareWindupDuration = 0.08f;
    static constexpr float GhostJumpScareLungeDuration = 0.16f;
    static constexpr float GhostJumpScareFadeDuration = 0.16f;
    static constexpr float GhostJumpScareWindupScale = 0.9f;
    static constexpr float GhostJumpScareLungeScale = 2.6f;
    static constexpr float GhostJumpScareFadeEndScale = 3.2f;
    // In these pairs one axis grows by about as much as the other shrinks, so the ghost seems to
    // keep its volume: 1.12 * 0.88 is about 0.99, and 0.92 * 1.10 about 1.01.
    static constexpr Vec2 GhostMaterializeStartScale{0.94f, 1.06f};
    static constexpr Vec2 GhostReactSquashScale{1.12f, 0.88f};
    static constexpr Vec2 GhostReactStretchScale{0.92f, 1.10f};
    static constexpr Vec2 GhostVanishEndScale{0.85f, 1.12f};

    /// Makes the control that accepts the offer pressable or not.
    std::function<void(bool)> ExchangeInteractableSetter;
    /// For tests: the draw in [0, 1) that decides on a jump scare.
    std::function<float()> JumpScareRoll;

    SpookyExchangeView() = default;
    // A copy would hold the same handles and tweens, and two views would then move one ghost.
    SpookyExchangeView(const SpookyExchangeView&) = delete;
    SpookyExchangeView& operator=(const SpookyExchangeView&) = delete;
    ~SpookyExchangeView();

    void Bind(Handle<SceneObject> root, Handle<UIRect> standRoot, std::vector<Handle<SceneObject>> appearances,
              Handle<Label> titleLabel, Handle<Label> costLabel, Handle<SceneObject> rewardRoot,
              Handle<Image> rewardIcon, Handle<Label> rewardAmountLabel, Callback onExchangeClicked);
    // Keeps the bare pointer without taking ownership, so the table must outlive its use by this
    // view.
    void BindSounds(const SpookyCatTownSoundTable* sounds) { _sounds = sounds; }
    void Unbind();

    // Answers from the stand root alone; it says nothing about the other handles given to Bind.
    bool HasStand() const { return static_cast<bool>(_standRoot); }
    Handle<UIRect> StandRoot() const { return _standRoot; }
    Handle<SceneObject> RewardTransform() const;
    bool IsGhostInFront() const;

    void SetVisible(bool isVisible);
    void SetRewardVisible(bool isVisible);
    int PickRandomAppearanceIndex() const;
    void EnterStand(int appearanceIndex, const std::string& costText, bool canExchange);
    void SetExchangeInteractable(bool isInteractable) const;
    void HandleExchangeClicked() const;
    /// The seconds until `onPresented`.
    float ShowAcceptedReward(SpriteRef icon, int amount, float appearDelaySeconds, Callback onPresented);
    void PlayGhostLeave();
    void PlayGhostVanishInPlace(Callback onVanished);
    void StopAll();

private:
    void EnsureGhostArt();
    void ApplyGhostPose();
    void PlayReact();
    void PlayGhostVanish(float duration, Callback onVanished);
    void StopGhostMotion();
    void BringGhostToFront();
    void SendGhostBack();
    Tween MultiplierTo(Vec2 to, Seconds duration, Easing ease);

    Handle<SceneObject> _root;
    Handle<UIRect> _standRoot;
    std::vector<Handle<SceneObject>> _appearanceVariants;
    Handle<Label> _titleLabel;
    Handle<Label> _costLabel;
    Handle<SceneObject> _rewardRoot;
    Handle<Image> _rewardIcon;
    Handle<Label> _rewardAmountLabel;
    Callback _onExchangeClicked;
    Tween _rewardTween;
    Tween _enterTween;
    Handle<CanvasGroup> _standGroup;
    Tween _bobTween;
    Handle<UIRect> _ghostArtRoot;
    Vec2 _ghostArtBasePosition{0};
    Vec3 _ghostArtBaseScale{1};
    // Tells a base pose that was really taken from the ghost art apart from the defaults 0 and 1
    // above.
    bool _hasGhostArtBaseState = false;
    Handle<CanvasGroup> _ghostGroup;
    float _ghostReactAngle = 0;
    // Relative to the base scale, so 1 on both axes means the rest size.
    Vec2 _ghostScaleMultiplier{1};
    Tween _reactTween;
    Tween _leaveTween;
    Handle<Canvas> _ghostFrontCanvas;
    // Null until BindSounds is called, so it needs a check before use.
    const SpookyCatTownSoundTable* _sounds = nullptr;
};

}  // namespace qm
