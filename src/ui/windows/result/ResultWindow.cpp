/*
 * Fills and animates the result dialog and turns its button clicks into events, leaving the
 * decisions on coins, gems and ads to the caller. Binding resolves the scene references,
 * initialization wires the buttons, and each showing starts from `ResetRuntimeState`. The setters
 * then write straight into labels, images and visibility. Several read `_displayMode` or
 * `_isHardResultRescueMode` at the moment of the call, so a later change of the rescue flag redoes
 * the question but not the title or the costume. Two tweens and a cancellable loop run beside
 * them, and `CancelRunningAnimations` stops all three.
 */
#include "ui/windows/result/ResultWindow.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <span>

#include "core/Log.h"
#include "core/Random.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "engine/text/Markup.h"
#include "ui/cats/CatBusUiUtil.h"
#include "ui/cats/UICatSpine.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/result/NextInviteCatProgress.h"

namespace qm {
namespace {

constexpr const char* LogTag = "ResultWindow";
constexpr float HardCatAnimationIntervalSeconds = 10;
constexpr const char* HardCatHissAnimationName = "behavior@hiss_1shot";
/// Grooming comes up twice as often.
constexpr std::array HardCatLoopAnimationNames{"behavior@stand_loop", "behavior@sit_loop", "behavior@groom_paw_loop",
                                               "behavior@groom_paw_loop"};

std::string FormatCount(int count) {
    return fmt::format("x{}", count);
}

/// A hiss is as likely as each entry of the list, and settles into one of them.
void PlayRandomHardCatAnimation(UICatSpine& cat) {
    Random& random = Random::Shared();
    const char* loop = random.Pick(HardCatLoopAnimationNames);
    // With four entries the hiss gets 1 / 5 = 0.2, and each entry gets 0.8 / 4 = 0.2, so grooming,
    // listed twice, comes to 0.4. The `1.0` keeps the division in floating point; with an integer
    // 1 the chance would be 0.
    if (random.Chance(1.0 / (HardCatLoopAnimationNames.size() + 1))) {
        cat.PlayOneShotThenLoop(0, HardCatHissAnimationName, loop);
    } else {
        cat.PlayAnimation(0, loop, true);
    }
}

}  // namespace

QM_COMPONENT(ResultWindow);

void ResultWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_levelClearTitleText", _levelClearTitleText);
    fields.Required("_titleText", _titleText);

    fields.Required("_normalBackground", _normalBackground);
    fields.Required("_normalResultRoot", _normalResultRoot);
    fields.Required("_normalUICatSpine", _normalUICatSpine);
    fields.Required("_coinCountText", _coinCountText);
    fields.Required("_liveOps1ItemRoot", _liveOps1ItemRoot);
    fields.Required("_liveOps1Icon", _liveOps1Icon);
    fields.Required("_liveOps1CountText", _liveOps1CountText);
    fields.Required("_liveOpsBubble", _liveOpsBubble);
    fields.Required("_liveOpsBubbleText", _liveOpsBubbleText);
    fields.Required("_nextInviteCatRoot", _nextInviteCatRoot);
    fields.Required("_doubleHeartButton", _doubleHeartButton);
    fields.Required("_doubleHeartButtonText", _doubleHeartButtonText);
    fields.Required("_noThanksButton", _noThanksButton);
    fields.Required("_noThanksAdStateObject", _noThanksAdStateObject);
    fields.Required("_noThanksFreeStateObject", _noThanksFreeStateObject);
    fields.Optional("_noThanksFace", _noThanksFace);
    fields.Optional("_noThanksLip", _noThanksLip);
    fields.Value("_noThanksAdFace", _noThanksAdFace);
    fields.Value("_noThanksAdLip", _noThanksAdLip);
    fields.Required("_shortAdMaskRectTransform", _shortAdMaskRectTransform);
    fields.Required("_shortAdText", _shortAdText);
    fields.Value("_shortAdMaskExpandedWidth", _shortAdMaskExpandedWidth);

    fields.Required("_adoptBackground", _adoptBackground);
    fields.Required("_hardResultRoot", _hardResultRoot);
    fields.Required("_hardCatSkeletonGraphic", _hardCatSkeletonGraphic);
    fields.Required("_newCatText", _newCatText);
    fields.Required("_adoptFreeButtonsRoot", _adoptFreeButtonsRoot);
    fields.Required("_adoptBusinessModelButtonsRoot", _adoptBusinessModelButtonsRoot);
    fields.Required("_adoptFreeButton", _adoptFreeButton);
    fields.Required("_adoptGuaranteedButton", _adoptGuaranteedButton);
    fields.Required("_adoptGuaranteedGemButton", _adoptGuaranteedGemButton);
    fields.Required("_adoptGuaranteedGemCostText", _adoptGuaranteedGemCostText);
    fields.Required("_leaveButton", _leaveButton);
}

void ResultWindow::OnInitialize() {
    _doubleHeartButton->OnClick.Subscribe(this, [this] { OnDoubleHeartClicked.Raise(); });
    _noThanksButton->OnClick.Subscribe(this, [this] { OnNoThanksClicked.Raise(); });
    // Remembers the sprites that the images start with, before `SetNormalResultButtonState` can
    // swap in the ad ones. Read any later, they could be the ad sprites, and the free look would
    // be lost.
    if (_noThanksFace) _noThanksFreeFace = _noThanksFace->Sprite();
    if (_noThanksLip) _noThanksFreeLip = _noThanksLip->Sprite();
    _adoptFreeButton->OnClick.Subscribe(this, [this] { OnAdoptFreeClicked.Raise(); });
    _adoptGuaranteedButton->OnClick.Subscribe(this, [this] { OnAdoptGuaranteedClicked.Raise(); });
    _adoptGuaranteedGemButton->OnClick.Subscribe(this, [this] { OnAdoptGuaranteedGemClicked.Raise(); });
    _leaveButton->OnClick.Subscribe(this, [this] { OnLeaveClicked.Raise(); });
}

void ResultWindow::OnShow() {
    // Stops before it resets: a fade or mask tween still alive would go on writing alpha and width
    // over the fresh values.
    CancelRunningAnimations();
    ResetRuntimeState();
}

void ResultWindow::OnHide() {
    CancelRunningAnimations();
    SetButtonsInteractable(false);
}

// Display mode, rescue flag, cat name and the title and question texts aren't touched here, so
// they keep their last values until the caller sets them for this showing.
void ResultWindow::ResetRuntimeState() {
    WindowGroup()->SetAlpha(0);
    SetButtonsInteractable(false);
    SetShortAdMaskWidth(0);
    _nextInviteCatRoot->Clear();
    SetLiveOpsTokenItem(false, nullptr, 0);
    SetLiveOpsBubble(false, "");
    SetHardResultFreeButtonVisible(false);
    SetHardResultBusinessModelButtonsVisible(true);
}

void ResultWindow::CancelRunningAnimations() {
    _hardCatAnimationCts.Cancel();
    _maskOpening.Kill();
    _fading.Kill();
}

void ResultWindow::SetDisplayMode(bool isAdoptMode) {
    _displayMode = isAdoptMode ? ResultDisplayMode::Adopt : ResultDisplayMode::Normal;
    SetActive(_normalBackground, !isAdoptMode);
    SetActive(_normalResultRoot, !isAdoptMode);
    SetActive(_adoptBackground, isAdoptMode);
    SetActive(_hardResultRoot, isAdoptMode);
    if (isAdoptMode) return ApplyNewCatQuestion();
    _titleText->SetText(LocalizeRequired(LogTag, "UI/Result/Title"));
    _hardCatAnimationCts.Cancel();
}

void ResultWindow::SetLevelClearTitle(int clearedLevel) {
    _levelClearTitleText->SetText(Localize("UI/Result/LevelClearTitle", {{"LEVEL", std::max(clearedLevel, 1)}}));
}

void ResultWindow::SetCatSkin(int catId, CatBodyShape bodyShape, CatTailLength tailLength) {
    // Comes first so that a loop started for an earlier cat ends in every case, even if the new
    // cat can't be dressed. The loop below then takes its token from the restarted source.
    _hardCatAnimationCts.Restart();
    const Handle<UICatSpine> view = IsAdoptMode() ? _hardCatSkeletonGraphic : _normalUICatSpine;
    std::span<const int> costume;
    if (IsAdoptMode() && _isHardResultRescueMode) costume = CatBusUiUtil::BusUniformSkinIds;
    // `&&` keeps an id of 0 or less from reaching `ApplySkin`: the cat is hidden with no warning.
    // A positive id that `ApplySkin` turns down hides the cat too, but is logged below.
    const bool isDressed = catId > 0 && view->ApplySkin(catId, costume, bodyShape, tailLength);
    SetActive(view, isDressed);
    if (isDressed && !IsAdoptMode()) view->PlayAnimation(1, "face@happy_loop", true);
    if (isDressed && IsAdoptMode()) PlayHardCatAnimationLoopAsync(_hardCatAnimationCts.Token()).Forget();
    if (!isDressed && catId > 0) {
        Log::Warning("[ResultWindow] {} cat skin not found. catId={}", IsAdoptMode() ? "Hard" : "Normal", catId);
    }
}

Task<> ResultWindow::PlayHardCatAnimationLoopAsync(CancellationToken token) {
    // Plays at once, then again after each 10 seconds of unscaled time. The loop has no exit of
    // its own; cancelling the token during the wait is what ends it, and hiding or destroying the
    // window does that.
    while (true) {
        PlayRandomHardCatAnimation(*_hardCatSkeletonGraphic);
        co_await DelayUnscaled(HardCatAnimationIntervalSeconds, token);
    }
}

void ResultWindow::SetButtonsInteractable(bool isInteractable) {
    // Covers the buttons of both layouts, whichever is showing. A new button has to join this
    // list, or it would miss the switch-off on show and hide.
    for (const auto& button : {_doubleHeartButton, _noThanksButton, _adoptFreeButton, _adoptGuaranteedButton,
                               _adoptGuaranteedGemButton, _leaveButton}) {
        button->SetInteractable(isInteractable);
    }
}

Task<> ResultWindow::PlayFadeInAsync(Seconds duration) {
    return AnimateAlphaAsync(0, 1, duration);
}

Task<> ResultWindow::PlayFadeOutAsync(Seconds duration) {
    // Starts from the alpha of the moment: a window caught at 0.4 on its way in fades from 0.4 to
    // 0 without first jumping to full.
    return AnimateAlphaAsync(WindowGroup()->Alpha(), 0, duration);
}

Task<> ResultWindow::AnimateAlphaAsync(float startAlpha, float targetAlpha, Seconds duration) {
    // Two live fades would both write the same alpha, so the old one goes first. Unscaled time
    // lets the new one run while game time is paused.
    _fading.Kill();
    WindowGroup()->SetAlpha(startAlpha);
    _fading = Tween::Fade(WindowGroup(), targetAlpha, duration).SetEase(Easing::Linear).SetUnscaled();
    return _fading;
}

void ResultWindow::SetCoinCount(int count) {
    _coinCountText->SetText(FormatCount(std::max(count, 0)));
}

void ResultWindow::SetLiveOpsTokenItem(bool isVisible, SpriteRef icon, int amount) {
    SetActive(_liveOps1ItemRoot, isVisible);
    // Tests the icon before the next line moves it away; swapped, the test could see an emptied
    // reference and hide the icon.
    SetActive(_liveOps1Icon, icon != nullptr);
    _liveOps1Icon->SetSprite(std::move(icon));
    _liveOps1CountText->SetText(FormatCount(std::max(amount, 0)));
}

void ResultWindow::SetLiveOpsBubble(bool isVisible, std::string text) {
    SetActive(_liveOpsBubble, isVisible);
    _liveOpsBubbleText->SetText(std::move(text));
}

void ResultWindow::SetNextInviteCatProgress(int clearedLevel) {
    if (!IsAdoptMode()) _nextInviteCatRoot->Show(clearedLevel);
}

void ResultWindow::SetDoubleHeartAmount(int heartAmount) {
    _doubleHeartButtonText->SetText(
        LocalizeRequired(LogTag, "UI/Result/ShowAdCoin", {{"VALUE", std::max(heartAmount, 0)}}));
}

void ResultWindow::SetNormalResultButtonState(bool shouldShowDoubleHeartButton, bool shouldUseNoThanksAdState) {
    SetActive(_doubleHeartButton, shouldShowDoubleHeartButton);
    SetActive(_noThanksAdStateObject, shouldUseNoThanksAdState);
    SetActive(_noThanksFreeStateObject, !shouldUseNoThanksAdState);
    // Swaps only if both the image and its ad sprite exist. Without an ad sprite, the image keeps
    // the same look in both states.
    if (_noThanksFace && _noThanksAdFace) {
        _noThanksFace->SetSprite(shouldUseNoThanksAdState ? _noThanksAdFace : _noThanksFreeFace);
    }
    if (_noThanksLip && _noThanksAdLip) {
        _noThanksLip->SetSprite(shouldUseNoThanksAdState ? _noThanksAdLip : _noThanksFreeLip);
    }
    // Without the ad state the mask closes at once. With it, the width is left alone for the
    // caller to set or animate.
    if (!shouldUseNoThanksAdState) SetShortAdMaskWidth(0);
}

void ResultWindow::SetShortAdLabelState(bool shouldShowShortAdNow) {
    _shortAdText->SetTerm(shouldShowShortAdNow ? "UI/Result/ShortAd" : "UI/Result/NextShortAd");
}

float ResultWindow::ShortAdMaskExpandedWidth() const {
    return std::max(_shortAdMaskExpandedWidth, 0.f);
}

void ResultWindow::SetShortAdMaskWidth(float width) {
    _shortAdMaskRectTransform->SetWidth(std::max(width, 0.f));
}

Task<> ResultWindow::AnimateShortAdMaskWidthAsync(float targetWidth, Seconds duration) {
    // The old tween goes before the current width is read, so an opening cut off at 80 carries on
    // from 80 towards the new target.
    _maskOpening.Kill();
    const auto setWidth = [this](float width) { SetShortAdMaskWidth(width); };
    _maskOpening = Tween::Value(this, _shortAdMaskRectTransform->SizeDelta().x, targetWidth, duration, setWidth)
                       .SetEase(Easing::OutCubic)
                       .SetUnscaled();
    return _maskOpening;
}

// Has to run before `SetAdoptTitle` and `SetCatSkin`, which read the flag only when called. The
// question text works in either order: it is refreshed here in adoption mode, and otherwise by the
// switch to that mode.
void ResultWindow::SetHardResultRescueMode(bool isRescue, std::string rescuedCatName) {
    _isHardResultRescueMode = isRescue;
    _rescuedCatName = isRescue ? std::move(rescuedCatName) : std::string();
    if (IsAdoptMode()) ApplyNewCatQuestion();
}

void ResultWindow::ApplyNewCatQuestion() {
    _newCatText->SetTerm(_isHardResultRescueMode ? "UI/Result/RescueQuestion" : "UI/Result/AdoptQuestion");
}

void ResultWindow::SetAdoptTitle(int coinAmount, const std::string& liveOpsBonusText) {
    const int coins = std::max(coinAmount, 0);
    // Escaped so that markup characters in a name show as plain text in the title. The bonus text
    // goes in as it comes.
    const std::string name = Markup::Escape(_rescuedCatName);
    _titleText->SetText(
        _isHardResultRescueMode
            ? LocalizeRequired(LogTag, "UI/Result/RescueTitle",
                               {{"COIN", coins}, {"LIVEOPS_BONUS", liveOpsBonusText}, {"CATNAME", name}})
            : LocalizeRequired(LogTag, "UI/Result/AdoptTitle", {{"COIN", coins}, {"LIVEOPS_BONUS", liveOpsBonusText}}));
}

void ResultWindow::SetHardResultNewCatVisible(bool isVisible) {
    SetActive(_newCatText, isVisible);
}

void ResultWindow::SetHardResultFreeButtonVisible(bool isVisible) {
    SetActive(_adoptFreeButtonsRoot, isVisible);
}

void ResultWindow::SetHardResultBusinessModelButtonsVisible(bool isVisible) {
    SetActive(_adoptBusinessModelButtonsRoot, isVisible);
}

void ResultWindow::SetAdoptGuaranteedGemFallback(bool useGemFallback, int gemCost) {
    // One of the two buttons shows, not both. The cost is written even while its button is hidden,
    // and with no floor: 6 reads "x6".
    SetActive(_adoptGuaranteedButton, !useGemFallback);
    SetActive(_adoptGuaranteedGemButton, useGemFallback);
    _adoptGuaranteedGemCostText->SetText(FormatCount(gemCost));
}

}  // namespace qm
