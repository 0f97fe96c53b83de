/*
 * Offers one window object with two layouts, a plain result and a cat adoption, of which
 * `_displayMode` names the one in use. Input goes in through setters, and the player's answer
 * comes out through events without arguments, so the subscriber must know what offer it put up.
 * The setters are grouped by layout, but both layouts share the main title, the button switch and
 * the fades. The window owns its tweens and the source that cancels the cat loop.
 */
#pragma once

#include <string>

#include "core/Event.h"
#include "core/async/Cancellation.h"
#include "data/savedata/cats/CatSaveRecord.h"
#include "engine/render/image/Sprite.h"
#include "engine/tween/Tween.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class Image;
class Label;
class NextInviteCatProgress;
class UICatSpine;

QM_ENUM(ResultDisplayMode, Normal, Adopt);

/// The dialog after a cleared level: its coins, or a cat to adopt. It holds no rules. It shows transparent and deaf,
/// and `ResultFlow` fills it, display mode first, and fades it in.
class ResultWindow final : public UIWindow {
public:
    // Raising an event changes nothing in the window itself: the buttons stay live until
    // `SetButtonsInteractable(false)`, so a quick second tap can raise one again.
    Event<> OnDoubleHeartClicked;
    Event<> OnNoThanksClicked;
    Event<> OnAdoptFreeClicked;
    Event<> OnAdoptGuaranteedClicked;
    Event<> OnAdoptGuaranteedGemClicked;
    Event<> OnLeaveClicked;

    // `SetCatSkin` and `SetNextInviteCatProgress` read the mode when called. Run before it is set,
    // they could dress the cat of the wrong layout or skip the progress.
    void SetDisplayMode(bool isAdoptMode);
    void SetLevelClearTitle(int clearedLevel);
    void SetCatSkin(int catId, CatBodyShape bodyShape, CatTailLength tailLength);
    void SetButtonsInteractable(bool isInteractable);
    // Both fades share `_fading`, so starting one ends the other. Fading in always begins at 0.
    Task<> PlayFadeInAsync(Seconds duration);
    Task<> PlayFadeOutAsync(Seconds duration);

    // The normal display.
    void SetCoinCount(int count);
    void SetLiveOpsTokenItem(bool isVisible, SpriteRef icon, int amount);
    void SetLiveOpsBubble(bool isVisible, std::string text);
    void SetNextInviteCatProgress(int clearedLevel);
    void SetDoubleHeartAmount(int heartAmount);
    void SetNormalResultButtonState(bool shouldShowDoubleHeartButton, bool shouldUseNoThanksAdState);
    /// Whether declining plays an ad this time, or the next.
    void SetShortAdLabelState(bool shouldShowShortAdNow);
    // The configured width, floored at 0. The window doesn't apply it by itself; opening the mask
    // is left to the caller.
    float ShortAdMaskExpandedWidth() const;
    void SetShortAdMaskWidth(float width);
    Task<> AnimateShortAdMaskWidthAsync(float targetWidth, Seconds duration);

    // The adoption display.
    void SetHardResultRescueMode(bool isRescue, std::string rescuedCatName);
    void SetAdoptTitle(int coinAmount, const std::string& liveOpsBonusText);
    void SetHardResultNewCatVisible(bool isVisible);
    void SetHardResultFreeButtonVisible(bool isVisible);
    void SetHardResultBusinessModelButtonsVisible(bool isVisible);
    void SetAdoptGuaranteedGemFallback(bool useGemFallback, int gemCost);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    // The mask tween calls back into this object and the cat loop uses its members, so both must
    // stop before it goes, even if it is destroyed without being hidden.
    void OnDestroy() override { CancelRunningAnimations(); }

    bool IsAdoptMode() const { return _displayMode == ResultDisplayMode::Adopt; }
    void ResetRuntimeState();
    void CancelRunningAnimations();
    void ApplyNewCatQuestion();
    Task<> AnimateAlphaAsync(float startAlpha, float targetAlpha, Seconds duration);
    Task<> PlayHardCatAnimationLoopAsync(CancellationToken token);

    Handle<Label> _levelClearTitleText;
    Handle<Label> _titleText;
    ResultDisplayMode _displayMode = ResultDisplayMode::Normal;
    Tween _fading;

    Handle<SceneObject> _normalBackground;
    Handle<SceneObject> _normalResultRoot;
    Handle<UICatSpine> _normalUICatSpine;
    Handle<Label> _coinCountText;
    Handle<SceneObject> _liveOps1ItemRoot;
    Handle<Image> _liveOps1Icon;
    Handle<Label> _liveOps1CountText;
    Handle<SceneObject> _liveOpsBubble;
    Handle<Label> _liveOpsBubbleText;
    Handle<NextInviteCatProgress> _nextInviteCatRoot;
    Handle<Button> _doubleHeartButton;
    Handle<Label> _doubleHeartButtonText;
    Handle<Button> _noThanksButton;
    Handle<SceneObject> _noThanksAdStateObject;
    Handle<SceneObject> _noThanksFreeStateObject;
    /// Before an ad the button declines, and wears the declining felt instead of the confirming one.
    Handle<Image> _noThanksFace;
    Handle<Image> _noThanksLip;
    SpriteRef _noThanksAdFace;
    SpriteRef _noThanksAdLip;
    // Taken from the two images at initialization, to put back when the ad look ends.
    SpriteRef _noThanksFreeFace;
    SpriteRef _noThanksFreeLip;
    Handle<UIRect> _shortAdMaskRectTransform;
    Handle<Label> _shortAdText;
    float _shortAdMaskExpandedWidth = 220;
    Tween _maskOpening;

    Handle<SceneObject> _adoptBackground;
    Handle<SceneObject> _hardResultRoot;
    Handle<UICatSpine> _hardCatSkeletonGraphic;
    Handle<Label> _newCatText;
    Handle<SceneObject> _adoptFreeButtonsRoot;
    Handle<SceneObject> _adoptBusinessModelButtonsRoot;
    Handle<Button> _adoptFreeButton;
    Handle<Button> _adoptGuaranteedButton;
    Handle<Button> _adoptGuaranteedGemButton;
    Handle<Label> _adoptGuaranteedGemCostText;
    Handle<Button> _leaveButton;
    bool _isHardResultRescueMode = false;
    // Kept raw and escaped only for the title. Empty unless the rescue flag is set.
    std::string _rescuedCatName;
    CancellationSource _hardCatAnimationCts;
};

}  // namespace qm
