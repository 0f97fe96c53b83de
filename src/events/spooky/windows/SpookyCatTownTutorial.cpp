/*
 * Drives the onboarding from the step the rules hold: Tick polls that step and its stage, waits
 * out a short delay and calls ShowTutorialStep, which sets up dim, pulse and bubble.
 * HandleTutorialStepChanged clears the old step, or goes straight on after a tap step. They share
 * _shownTutorialStep, where 0 means nothing is shown; HideTutorialPresentation returns to that
 * state, from which Tick can show the same step again. Tick does nothing before Bind. The bubble
 * opens asynchronously, so its arrival is checked against the shown step.
 */
#include "events/spooky/windows/SpookyCatTownTutorial.h"

#include <algorithm>

#include "core/Log.h"
#include "engine/Time.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/SceneObject.h"
#include "events/seasonal/windows/SeasonalEventShell.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "events/spooky/windows/SpookyCatTownGameView.h"
#include "ui/dialogs/TooltipBubbleWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/WindowIds.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

using Rules = SpookyCatTownEventLogic;

SpookyCatTownTutorial::SpookyCatTownTutorial(SpookyCatTownEventLogic& rules, SpookyCatTownGameView& gameView)
    : _rules(rules), _gameView(gameView) {}

SpookyCatTownTutorial::~SpookyCatTownTutorial() {
    // The pulse loops forever, so it has to be ended here. Restoring the target's scale and
    // closing the bubble are the work of HideTutorialPresentation.
    _tutorialHighlightTween.Kill();
}

void SpookyCatTownTutorial::Bind(SeasonalEventShell& shell, Widgets widgets) {
    _shell = &shell;
    _w = std::move(widgets);
    SetTutorialDimVisible(false);
}

bool SpookyCatTownTutorial::IsDimVisible() const {
    return _w.DimRoot && _w.DimRoot->Object().IsActiveSelf();
}

std::string SpookyCatTownTutorial::ResolveTutorialMessage(int step) {
    switch (step) {
        case Rules::TutorialStepHouseIntro: return Localize("UI/LiveOpsEvent/7/Tutorial/HouseIntro");
        case Rules::TutorialStepFirstKnock: return Localize("UI/LiveOpsEvent/7/Tutorial/Knock");
        case Rules::TutorialStepPassHouse: return Localize("UI/LiveOpsEvent/7/Tutorial/PassHouse");
        case Rules::TutorialStepBoxKnock: return Localize("UI/LiveOpsEvent/7/Tutorial/KnockRichHouse");
        case Rules::TutorialStepBox: return Localize("UI/LiveOpsEvent/7/Tutorial/BoxPick");
        // The outro toast lands here, and so does a step without a case of its own.
        default: return Localize("UI/LiveOpsEvent/7/Tutorial/Outro");
    }
}

bool SpookyCatTownTutorial::IsTutorialForeground() const {
    if (!UIManager::HasInstance() || !_shell) return false;
    const std::string top = UIManager::Instance()->GetTopWindowId();
    if (top == _shell->WindowId()) return true;
    // The bubble takes the top place from the shell, so it counts as foreground while it is held
    // or still opening. Otherwise opening it would make the stage unready, and the next Tick would
    // hide the step it belongs to.
    return top == WindowIds::TooltipBubble && (_tutorialBubble || _isTutorialBubblePending);
}

bool SpookyCatTownTutorial::IsTutorialStageReady(int step) const {
    if (!_shell || _shell->CurrentTab() != SeasonalEventTab::Game || !IsTutorialForeground()) return false;
    // Once the street has closed nothing of the walk can be done: its step waits in the save for no one, the dim lets
    // the close button ask what an ended street asks, and the onboarding stays unspent.
    if (_shell->IsPeriodExpired()) return false;
    const SpookyCatTownPhase phase = _gameView.Phase();
    switch (step) {
        case Rules::TutorialStepBox: return phase == SpookyCatTownPhase::MysteryBox;
        case Rules::TutorialStepOutroToast:
            // The toast points at no button, so it can come in whatever phase follows the box.
            return phase != SpookyCatTownPhase::MysteryBox && phase != SpookyCatTownPhase::BoxReveal;
        default:
            // The house, knock and pass steps all wait for the moment of choice, and the pass
            // button's being active shows that the choice is on screen.
            return phase == SpookyCatTownPhase::AwaitingChoice && _w.PassButton && _w.PassButton->Object().IsActive();
    }
}

void SpookyCatTownTutorial::Tick() {
    if (!_shell || _shell->IsCarryoverShop()) return;
    if (_rules.IsTutorialPending()) {
        // The tutorial begins only when its first step could be shown. The step itself comes in a
        // later Tick, after the resume delay.
        if (IsTutorialStageReady(Rules::TutorialStepHouseIntro) && _rules.TryBeginTutorial()) _gameView.RefreshAll();
        return;
    }
    if (!_rules.IsTutorialActive()) {
        if (_shownTutorialStep != 0) HideTutorialPresentation();
        return;
    }
    EnsureTutorialInputRouting();
    const int step = _rules.GetTutorialStep();
    if (!IsTutorialStageReady(step)) {
        if (_shownTutorialStep != 0) HideTutorialPresentation();
        _tutorialStageReadySince = -1;
        return;
    }
    // A shown step is left alone, so its target and anchor are measured once, when it appears, and
    // do not follow later movement.
    if (step == _shownTutorialStep) return;
    const float now = static_cast<float>(Time::UnscaledNow());
    // A negative value means that no wait is running. Since an unready stage resets it, the delay
    // needs an unbroken stretch: with 0.8 s, a stage ready at 10.0 shows its step from 10.8, but
    // one interrupted at 10.5 starts over. The unscaled clock keeps the wait independent of the
    // game's time scale.
    if (_tutorialStageReadySince < 0) _tutorialStageReadySince = now;
    if (now - _tutorialStageReadySince >= ResumeDelaySeconds) ShowTutorialStep(step);
}

void SpookyCatTownTutorial::EnsureTutorialInputRouting() const {
    // This runs on each Tick of an active tutorial, so a shell whose input was turned off while a
    // press step is up gets it back. Tap steps are left out, because the bubble itself takes their
    // input.
    if (_shownTutorialStep != 0 && IsTutorialForeground() &&
        _rules.GetTutorialAllowedInput() != SpookyCatTownTutorialInput::None) {
        _shell->SetInteractable(true);
    }
}

Handle<SceneObject> SpookyCatTownTutorial::ResolveTutorialTarget(int step) const {
    switch (step) {
        case Rules::TutorialStepHouseIntro: {
            const auto house = _gameView.HouseTransform();
            return house ? Handle<SceneObject>(&house->Object()) : Handle<SceneObject>{};
        }
        case Rules::TutorialStepPassHouse:
            return _w.PassButton ? Handle<SceneObject>(&_w.PassButton->Object()) : Handle<SceneObject>{};
        // The anchor comes from the box button's parent and not from the button, so the bubble is
        // placed by the group that holds it.
        case Rules::TutorialStepBox: return _w.FirstBoxButton ? _w.FirstBoxButton->Parent() : Handle<SceneObject>{};
        default: return _w.KnockButton ? Handle<SceneObject>(&_w.KnockButton->Object()) : Handle<SceneObject>{};
    }
}

void SpookyCatTownTutorial::ShowTutorialStep(int step) {
    std::string message = ResolveTutorialMessage(step);
    // A missing text ends the whole tutorial, since a step without words would hold the player
    // with no hint of what to press.
    if (message.empty()) return CompleteTutorial();
    _shownTutorialStep = step;
    if (step == Rules::TutorialStepOutroToast) {
        SeasonalEventShell::ShowToast(std::move(message));
        return CompleteTutorial();
    }
    const Handle<SceneObject> target = ResolveTutorialTarget(step);
    if (!target) {
        Log::Error(
            "[LiveOpsEventWindow_7] 튜토리얼 {}단계의 강조 대상을 찾지 못했다 — 배선을 확인할 것. 온보딩은 소진하지 "
            "않고 대기한다.",
            step);
        // This also clears the ready time, so Tick tries the step again after another full delay,
        // and the tutorial stays active in the rules.
        HideTutorialPresentation();
        return;
    }
    // No allowed input means that nothing in the street can move the step on, so the bubble must
    // carry a button of its own.
    const bool isTapStep = _rules.GetTutorialAllowedInput() == SpookyCatTownTutorialInput::None;
    std::optional<Vec2> pivot;
    Vec2 anchor = ResolveTopCenterScreenPoint(*target);
    if (step == Rules::TutorialStepBox) {
        // The box step has neither dim nor pulse, so whatever an earlier step left on is turned
        // off.
        SetTutorialDimVisible(false);
        StopTutorialHighlight();
    } else {
        ApplyTutorialSpotlight(target, step == Rules::TutorialStepHouseIntro);
        StartTutorialHighlight(target);
        if (step == Rules::TutorialStepHouseIntro) {
            // The bubble hangs below the house: its anchor is the house's bottom edge, and a pivot
            // of (0.5, 1) puts the bubble's own top centre there. Other steps keep the top edge
            // and leave the pivot unset.
            anchor = ResolveBottomCenterScreenPoint(*target);
            pivot = Vec2(0.5f, 1);
        }
    }
    // After a tap step the bubble is still open, so it is refilled in place and does not close and
    // open again.
    if (_tutorialBubble) return FillTutorialBubble(*_tutorialBubble, std::move(message), isTapStep, anchor, pivot);
    ShowTutorialBubbleAsync(std::move(message), isTapStep, anchor, pivot);
}

void SpookyCatTownTutorial::ShowTutorialBubbleAsync(std::string message, bool hasTapButton, Vec2 anchor,
                                                    std::optional<Vec2> pivot) {
    if (!UIManager::HasInstance()) return HideTutorialPresentation();
    _isTutorialBubblePending = true;
    // The request is stored before OnDone is attached, because the handler reads the outcome from
    // this field.
    _bubbleRequest = UIManager::Instance()->Push(WindowIds::TooltipBubble, true, false);
    _bubbleRequest.OnDone([this, life = Life(), message = std::move(message), hasTapButton, anchor, pivot]() mutable {
        // The life flag is held by the callback itself, so it can be read after the tutorial is
        // gone; no member may be touched before this check.
        if (*life) OpenedTutorialBubble(std::move(message), hasTapButton, anchor, pivot);
    });
}

void SpookyCatTownTutorial::OpenedTutorialBubble(std::string message, bool hasTapButton, Vec2 anchor,
                                                 std::optional<Vec2> pivot) {
    _isTutorialBubblePending = false;
    const Handle<UIWindow> window =
        _bubbleRequest.IsFailed() || _bubbleRequest.IsCancelled() ? Handle<UIWindow>{} : _bubbleRequest.Result();
    _bubbleRequest = {};
    const auto bubble = window.As<TooltipBubbleWindow>();
    // A failed, cancelled or unexpected window ends up as a null bubble. Hiding sets the step back
    // to 0, which lets Tick try again after the delay.
    if (!bubble) return HideTutorialPresentation();
    if (_shownTutorialStep == 0) {
        // The step was hidden while the bubble opened.
        if (UIManager::HasInstance()) UIManager::Instance()->RemoveWindow(WindowIds::TooltipBubble).Forget();
        return;
    }
    _tutorialBubble = bubble;
    FillTutorialBubble(*bubble, std::move(message), hasTapButton, anchor, pivot);
}

void SpookyCatTownTutorial::FillTutorialBubble(TooltipBubbleWindow& bubble, std::string message, bool hasTapButton,
                                               Vec2 anchor, std::optional<Vec2> pivot) {
    if (hasTapButton) {
        bubble.SetContent(std::move(message), {NextButton()}, anchor, pivot);
    } else {
        bubble.SetContent(std::move(message), anchor, pivot);
        // A press step is finished in the shell and not in the bubble, so the shell has to take
        // input while the bubble is up.
        _shell->SetInteractable(true);
    }
    ApplyTutorialBubbleDismiss(bubble, hasTapButton);
}

TooltipButtonEntry SpookyCatTownTutorial::NextButton() {
    return {Localize("UI/LiveOpsEvent/7/Tutorial/Next"), [this] { _rules.AdvanceTutorialByTap(); }, true};
}

void SpookyCatTownTutorial::ApplyTutorialBubbleDismiss(TooltipBubbleWindow& bubble, bool hasTapButton) {
    if (hasTapButton) {
        // A tap on the background counts as the Next button, so the bubble cannot be dismissed
        // without moving the step on.
        bubble.SetDismissAsButton(NextButton());
    } else {
        // The press goes through the bubble to the button it points at.
        bubble.SetDismissPassThrough(true);
    }
}

void SpookyCatTownTutorial::CompleteTutorial() {
    _rules.CompleteTutorial();
    HideTutorialPresentation();
}

// Can be called at any time and more than once: with nothing shown it only repeats resets, and the
// window is removed only while a bubble is held.
void SpookyCatTownTutorial::HideTutorialPresentation() {
    _shownTutorialStep = 0;
    _tutorialStageReadySince = -1;
    _isTutorialBubblePending = false;
    StopTutorialHighlight();
    SetTutorialDimVisible(false);
    if (!_tutorialBubble) return;
    // The handle is dropped before the removal starts, so a second call meanwhile does not ask for
    // it again.
    _tutorialBubble = {};
    if (UIManager::HasInstance()) UIManager::Instance()->RemoveWindow(WindowIds::TooltipBubble).Forget();
}

void SpookyCatTownTutorial::HandleTutorialStepChanged(int step) {
    // The buttons are refreshed first, because the readiness test below asks whether the pass
    // button is active.
    _gameView.RefreshActionButtons();
    if (_rules.IsTutorialActive()) {
        if (step == Rules::TutorialStepBoxKnock) ShowPassStreakToast();
        const bool wasTapStep =
            _shownTutorialStep == Rules::TutorialStepHouseIntro || _shownTutorialStep == Rules::TutorialStepOutroToast;
        // After a tap nothing is in flight, so a ready next step skips the resume delay and takes
        // over the open bubble. Other changes hide the presentation and leave the next step to
        // Tick.
        if (wasTapStep && IsTutorialStageReady(step)) return ShowTutorialStep(step);
    }
    HideTutorialPresentation();
}

void SpookyCatTownTutorial::ShowPassStreakToast() const {
    std::string message = Localize("UI/LiveOpsEvent/7/Tutorial/PassStreak", {{"COUNT", _rules.GetMaxPassStreak()}});
    if (!message.empty()) SeasonalEventShell::ShowToast(std::move(message));
}

// The dim around the target.

void SpookyCatTownTutorial::SetTutorialDimVisible(bool isVisible) {
    if (_w.DimRoot) _w.DimRoot->Object().SetActive(isVisible);
}

void SpookyCatTownTutorial::ApplyTutorialSpotlight(const Handle<SceneObject>& target, bool isBand) {
    // The dim is four strips around a hole, so with one of them missing it is left untouched.
    if (!_w.DimRoot || std::ranges::any_of(_w.DimStrips, [](const auto& strip) { return !strip; })) return;
    const UIRect* rect = target ? UIRect::Of(*target) : nullptr;
    if (!rect) return SetTutorialDimVisible(false);
    SetTutorialDimVisible(true);
    const Rect box = rect->BoundsIn(_w.DimRoot->Object());
    const Vec2 min = box.Min;
    const Vec2 max = box.Max;
    const Vec2 size = box.Size();
    // The margin is the padding plus 4% of the size on each side: with a padding of 16, a target
    // 100 wide and 200 high gets 20 at the left and right and 24 above and below.
    const float marginX = SpotlightPadding + size.x * 0.04f;
    const float marginY = SpotlightPadding + size.y * 0.04f;
    const Rect& area = _w.DimRoot->LocalRect();
    // For a band the hole reaches both edges of the area, which leaves the side strips with no
    // width.
    const float left = isBand ? area.Min.x : min.x - marginX;
    const float right = isBand ? area.Max.x : max.x + marginX;
    const float bottom = min.y - marginY;
    const float top = max.y + marginY;
    // The top and bottom strips span the full width, and the side strips fill only the height
    // between them. They meet without overlapping, since overlaps of a translucent dim would look
    // darker.
    SetStrip(_w.DimStrips[0], area.Min.x, top, area.Max.x, area.Max.y);
    SetStrip(_w.DimStrips[1], area.Min.x, area.Min.y, area.Max.x, bottom);
    SetStrip(_w.DimStrips[2], area.Min.x, bottom, left, top);
    SetStrip(_w.DimStrips[3], right, bottom, area.Max.x, top);
}

void SpookyCatTownTutorial::SetStrip(const Handle<UIRect>& strip, float xMin, float yMin, float xMax, float yMax) {
    if (!strip) return;
    // A hole that reaches past the area would give a negative size, so it is cut to 0. The
    // position is the strip's midpoint, which fits strips with a centred pivot, anchored at the
    // origin of the dim root's coordinates.
    strip->SetSizeDelta({std::max(0.f, xMax - xMin), std::max(0.f, yMax - yMin)});
    strip->SetAnchoredPosition({(xMin + xMax) / 2, (yMin + yMax) / 2});
}

// The pulse.

void SpookyCatTownTutorial::StartTutorialHighlight(const Handle<SceneObject>& target) {
    // The old pulse goes first, so that the base scale below is read at rest. Read in mid-pulse,
    // it would make the target grow with each restart.
    StopTutorialHighlight();
    if (!target) return;
    // This has to follow StopTutorialHighlight, which may have just started the urge again through
    // RefreshKnockUrge, and precede the reading of the scale.
    if (StopKnockUrge) StopKnockUrge();
    _tutorialHighlightTarget = target;
    _tutorialHighlightBaseScale = target->LocalScale();
    // Each leg takes 0.45 s, so a full swing to 1.08 times the base and back takes 0.9 s.
    _tutorialHighlightTween = Tween::Scale(target, _tutorialHighlightBaseScale * TutorialHighlightScaleMultiplier,
                                           TutorialHighlightDurationSeconds)
                                  .SetEase(Easing::InOutSine)
                                  .SetLoops(Tween::Forever, LoopType::Yoyo)
                                  .SetUnscaled();
}

void SpookyCatTownTutorial::StopTutorialHighlight() {
    // Without a target there is nothing to restore, and RefreshKnockUrge is not called for a
    // highlight that never ran.
    if (!_tutorialHighlightTarget) return;
    _tutorialHighlightTween.Kill();
    _tutorialHighlightTarget->SetLocalScale(_tutorialHighlightBaseScale);
    _tutorialHighlightTarget = {};
    // Called last, when the scale is restored and the target cleared, so the urge starts from the
    // resting size and a call back into this method does nothing.
    if (RefreshKnockUrge) RefreshKnockUrge();
}

Vec2 SpookyCatTownTutorial::ResolveTopCenterScreenPoint(const SceneObject& target) {
    if (const UIRect* rect = UIRect::Of(target)) {
        const Rect& local = rect->LocalRect();
        return rect->LocalToScreen({local.Center().x, local.Max.y});
    }
    return Vec2(target.Position());
}

Vec2 SpookyCatTownTutorial::ResolveBottomCenterScreenPoint(const SceneObject& target) {
    if (const UIRect* rect = UIRect::Of(target)) {
        const Rect& local = rect->LocalRect();
        return rect->LocalToScreen({local.Center().x, local.Min.y});
    }
    return Vec2(target.Position());
}

}  // namespace qm
