/*
 * Turns, moves and lights one card with tweens owned by the card's scene object, so that a new
 * motion starts by killing the one before it. A flipping flag closes the card to taps while it
 * turns, and the moves that cut a turn short lower it themselves. The golden reveal builds on the
 * plain flip and adds a sound, a shine and a glow, which run on beside the card's own motion. A
 * serial number ties the timer that ends them to the reveal that started it.
 */
#include "events/cardshow/windows/CardShowCardCell.h"

#include <algorithm>
#include <cmath>

#include "app/sound/SoundManager.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tween.h"
#include "ui/widgets/input/UIButtonSound.h"

namespace qm {
namespace {

/// The width a card image has when there is none to measure.
constexpr float DefaultCardWidth = 200;
constexpr float MinimumSweepWidth = 120;
constexpr float SweepOvershoot = 1.5f;

}  // namespace

QM_COMPONENT(CardShowCardCell);

void CardShowCardCell::Bind(Fields& fields) {
    fields.Optional("_button", _button);
    fields.Optional("_cardImage", _cardImage);
    fields.Optional("_glowFx", _glowFx);
    fields.Optional("_shineFx", _shineFx);
    fields.Optional("_shineSweepBand", _shineSweepBand);
}

void CardShowCardCell::OnDestroy() {
    Tween::KillAll(Object());
    if (_glowFx) Tween::KillAll(_glowFx);
    if (_shineSweepBand) Tween::KillAll(_shineSweepBand);
    if (_button) _button->OnClick.Unsubscribe(this);
    OnClicked.Clear();
}

UIRect* CardShowCardCell::Rect() const {
    return UIRect::Of(Object());
}

// May be called again to give the card a new index; the click subscription is made once. Without a
// button the flag stays down, so a later call tries again.
void CardShowCardCell::Initialize(int cardIndex) {
    _cardIndex = cardIndex;
    if (_isInitialized || !_button) return;
    _isInitialized = true;
    _button->OnClick.Subscribe(this, &CardShowCardCell::HandleButtonClicked);
    // The card has sounds of its own for what a click starts.
    const auto sound = _button->Object().GetOrAddComponent<UIButtonSound>();
    sound->SetTargetButton(_button);
    sound->SetSfxKey("");
}

void CardShowCardCell::HandleButtonClicked() {
    if (_isFlipping) return;
    OnClicked.Raise(_cardIndex);
}

void CardShowCardCell::SetFace(SpriteRef sprite) {
    if (!_cardImage) return;
    // The null test must come before the sprite is moved away on the next line; a null face hides
    // the whole image object.
    _cardImage->Object().SetActive(sprite != nullptr);
    _cardImage->SetSprite(std::move(sprite));
}

void CardShowCardCell::SetTint(Color color) {
    if (_cardImage) _cardImage->SetColor(color);
}

void CardShowCardCell::SetInteractable(bool interactable) {
    // A request made during a turn closes the button whatever it asks for, which is why
    // PlayFlipAsync lowers the flag first and then applies the state it was given.
    if (_button) _button->SetInteractable(interactable && !_isFlipping);
}

void CardShowCardCell::CaptureHome() {
    if (const UIRect* rect = Rect()) _home = rect->AnchoredPosition();
}

void CardShowCardCell::KillRectTweens() {
    Tween::KillAll(Object());
}

void CardShowCardCell::SnapTo(Vec2 anchoredPosition) {
    // A tween left alive would go on moving the card off the position set here.
    KillRectTweens();
    if (UIRect* rect = Rect()) rect->SetAnchoredPosition(anchoredPosition);
    Object().SetLocalRotation(Vec3(0));
    Object().SetLocalScale(1);
}

void CardShowCardCell::ResetVisualTransform() {
    KillRectTweens();
    Object().SetLocalRotation(Vec3(0));
    Object().SetLocalScale(1);
    _isFlipping = false;
}

Task<> CardShowCardCell::MoveToAsync(Vec2 target, float duration, float delay, Easing ease) {
    KillRectTweens();
    if (!Rect()) return {};
    // A turn cut short may have left the card at an angle and its flag up, so both are put right
    // before the move starts.
    Object().SetLocalRotation(Vec3(0));
    _isFlipping = false;
    return Tween::AnchoredMove(Object(), target, duration).SetDelay(delay).SetEase(ease).SetUnscaled();
}

// Leaves the card at the target with a scale of zero; SnapTo or ResetVisualTransform brings it
// back to full size.
Task<> CardShowCardCell::FlyAndShrinkAsync(Vec2 target, float duration) {
    KillRectTweens();
    if (!Rect()) return {};
    Object().SetLocalRotation(Vec3(0));
    _isFlipping = false;
    return Tween::Sequence(Object())
        .Append(Tween::AnchoredMove(Object(), target, duration).SetEase(Easing::InBack))
        .Join(Tween::Scale(Object(), 0.f, duration).SetEase(Easing::InBack))
        .SetUnscaled();
}

Task<> CardShowCardCell::PlayFlipAsync(SpriteRef newFace, Color newTint, bool isInteractableAfter, float duration,
                                       float endScale) {
    KillRectTweens();
    if (!Rect()) {
        SetFace(std::move(newFace));
        SetTint(newTint);
        SetInteractable(isInteractableAfter);
        co_return;
    }
    _isFlipping = true;
    PlaySfx(FlipSfxKey);
    if (_button) _button->SetInteractable(false);

    // Edge-on at 90 degrees about the upright axis, where the new face goes on unseen.
    const float half = duration * 0.5f;
    Object().SetLocalRotation(Vec3(0));
    const Tween turn = Tween::Sequence(Object())
                           .Append(Tween::Rotate(Object(), Vec3(0, 90, 0), half).SetEase(Easing::InQuad))
                           .AppendCallback([this, face = std::move(newFace), newTint] {
                               SetFace(face);
                               SetTint(newTint);
                           })
                           .Append(Tween::Rotate(Object(), Vec3(0), half).SetEase(Easing::OutQuad))
                           .SetUnscaled();
    // A turn that ends at full size gets no scale tween. The golden one grows across both halves,
    // from the start of the turn to 1.1 at its end.
    if (std::abs(endScale - 1.f) > 1e-5f) {
        turn.Insert(0, Tween::Scale(Object(), endScale, duration).SetEase(Easing::OutQuad));
    }
    co_await turn;

    Object().SetLocalRotation(Vec3(0));
    _isFlipping = false;
    SetInteractable(isInteractableAfter);
}

// The turn takes 0.25 seconds, the hold 0.35 and the shrink back 0.2, so the caller waits about
// 0.8 seconds. The glow and shine are ended one second after the turn, at about 1.25, when the
// caller has already moved on.
Task<> CardShowCardCell::PlayGoldenRevealAsync(SpriteRef newFace, Color newTint) {
    // Runs beside the turn: its delay equals the turn's length, so the sound falls as the new face
    // settles.
    PlayGoldenSfxLater().Forget();
    co_await PlayFlipAsync(std::move(newFace), newTint, false, GoldenFlipDuration, GoldenScale);
    if (!Rect()) co_return;

    if (_shineFx) _shineFx->SetActive(true);
    PlayShineSweep();
    SetGlowActive(true);
    TurnGoldenFxOffLater().Forget();

    co_await DelayUnscaled(GoldenHoldSeconds);
    co_await Tween::Scale(Object(), 1.f, ScaleBackDuration).SetEase(Easing::OutQuad).SetUnscaled();
}

Task<> CardShowCardCell::PlayGoldenSfxLater() {
    co_await DelayUnscaled(GoldenRevealSfxDelaySeconds);
    PlaySfx(GoldenRevealSfxKey);
}

Task<> CardShowCardCell::TurnGoldenFxOffLater() {
    // Say a first reveal takes serial 1 and a second, half a second later, takes 2: the first
    // timer wakes to find 2 and stops, and the second ends the glow in its own time.
    const int serial = ++_goldenFxSerial;
    co_await DelayUnscaled(GoldenFxAutoOffSeconds);
    if (serial != _goldenFxSerial) co_return;
    SetGlowActive(false);
    if (_shineFx && _shineFx->IsActiveSelf()) _shineFx->SetActive(false);
}

// An image 200 wide gives 300; one 80 wide is raised to 120 and gives 180. The band runs from
// minus this value to plus this value.
float CardShowCardCell::ShineSweepExtent() const {
    const UIRect* image = _cardImage ? UIRect::Of(_cardImage->Object()) : nullptr;
    const float width = image ? image->Width() : DefaultCardWidth;
    return std::max(width, MinimumSweepWidth) * SweepOvershoot;
}

void CardShowCardCell::PlayShineSweep() {
    if (!_shineSweepBand) return;
    const float extent = ShineSweepExtent();
    Tween::KillAll(_shineSweepBand);
    if (UIRect* band = UIRect::Of(*_shineSweepBand)) band->SetAnchoredPosition({-extent, 0});
    Tween::AnchoredMoveX(_shineSweepBand, extent, ShineSweepDuration).SetEase(Easing::InOutSine).SetUnscaled();
}

void CardShowCardCell::SetGlowActive(bool active) {
    if (!_glowFx) return;
    const Handle<CanvasGroup> fade = _glowFx->GetComponent<CanvasGroup>();
    Tween::KillAll(fade ? TweenOwner(fade) : TweenOwner(_glowFx));
    if (active) {
        _glowFx->SetActive(true);
        if (!fade) return;
        fade->SetAlpha(0);
        Tween::Fade(fade, 1.f, GlowFadeDuration).SetUnscaled();
    } else if (fade && _glowFx->IsActiveSelf()) {
        // The object stays active until the fade has run out; the handle is tested because the
        // glow may be gone by then.
        Tween::Fade(fade, 0.f, GlowFadeDuration).SetUnscaled().OnComplete([glow = _glowFx] {
            if (glow) glow->SetActive(false);
        });
    } else {
        _glowFx->SetActive(false);
    }
}

void CardShowCardCell::StopGoldenFx() {
    // A TurnGoldenFxOffLater still waiting finds a changed serial and does nothing.
    ++_goldenFxSerial;
    if (_shineSweepBand) Tween::KillAll(_shineSweepBand);
    if (_glowFx) {
        if (const auto fade = _glowFx->GetComponent<CanvasGroup>()) Tween::KillAll(fade);
        _glowFx->SetActive(false);
    }
    if (_shineFx) _shineFx->SetActive(false);
    if (Object().LocalScale() != Vec3(1)) Object().SetLocalScale(1);
}

}  // namespace qm
