/*
 * Moves, lights and labels the pieces on the pinball board: obstacles, outlets, bumpers and the
 * shooter. The pieces hold no shot logic; they offer effects and positions for the board to call
 * on, and Bind fills their settings. Outlets and bumpers share helpers that sort and emit glows
 * and play a scale punch. Scale punches and the launch flash store the resting value once and
 * return to it, so repeated effects do not build on one another. The shooter swings by itself in
 * real time, and its position when asked is where a ball starts.
 */
#include "events/pinball/scene/SummerPinballPieces.h"

#include <cmath>
#include <string>

#include "core/Log.h"
#include "engine/Time.h"
#include "engine/canvas/Image.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Fields.h"
#include "engine/text/WorldLabel.h"

namespace qm {

QM_COMPONENT(SummerPinballObstacle);
QM_COMPONENT(SummerPinballOutlet);
QM_COMPONENT(SummerPinballBumper);
QM_COMPONENT(SummerPinballShooter);

namespace {

/// The sprite on the piece's own object, looked up once.
Handle<SpriteRenderer> CachedRenderer(const Component& piece, Handle<SpriteRenderer>& cache) {
    // A renderer already wired is kept. The search runs only while the handle is empty, so a piece
    // without a sprite searches again at each call.
    if (!cache) cache = piece.GetComponent<SpriteRenderer>();
    return cache;
}

}  // namespace

void SummerPinballObstacle::Bind(Fields& fields) {
    fields.Value("_shape", _shape);
    fields.Value("_surface", _surface);
    fields.Value("_polygonPoints", _polygonPoints);
    fields.Value("_splashColor", _splashColor);
    fields.Optional("_renderer", _renderer);
}

Handle<SpriteRenderer> SummerPinballObstacle::Renderer() {
    return CachedRenderer(*this, _renderer);
}

// Puts the glow in its owner's layer, above it for a positive offset and below it for a negative
// one: order 5 with offset -1 gives 4.
void SummerPinballGlow::SortWith(ParticleSystem* glow, const qm::Renderer* owner, int offset) {
    if (!glow || !owner) return;
    glow->SetSortingLayer(owner->SortingLayer());
    glow->SetSortingOrder(owner->SortingOrder() + offset);
}

// Emits a single particle. The lifetime is held to at least 0.01 seconds, so a setting of zero
// still gives a valid particle.
void SummerPinballGlow::Emit(ParticleSystem* glow, float size, float lifetime, const Color& color) {
    if (!glow) return;
    glow->Emit(1, {.StartSize = size, .StartLifetime = std::max(lifetime, 0.01f), .StartColor = color});
}

// Punches the target's scale and lets it return. A punchScale of 1.2 adds 0.2 of the base scale at
// the peak; 1 or less means no pop. The base is read once per target, because reading it again in
// mid-pop would take the enlarged scale as the new rest size.
void SummerPinballPop::Play(SceneObject* target, float punchScale, float duration, int vibrato, float elasticity) {
    if (!target || punchScale <= 1 || duration <= 0) return;
    if (!_hasBaseScale || _target.Get() != target) {
        // On a change of target the old one gets its own scale back before the stored base is
        // overwritten.
        if (_target.Get() != target) Reset();
        _target = target;
        _baseScale = target->LocalScale();
        _hasBaseScale = true;
    }
    // The running punch is ended and the scale put back first, so quick repeats start from rest
    // instead of adding up.
    _tween.Kill();
    target->SetLocalScale(_baseScale);
    _tween = Tween::PunchScale(*target, _baseScale * (punchScale - 1), duration, vibrato, elasticity)
                 .SetUnscaled()
                 .OnKill([this, target = _target] {
                     // The target is held by handle and may be gone by then. The base scale is
                     // read through this, so the pop has to exist for as long as its tween can be
                     // killed.
                     if (target) target->SetLocalScale(_baseScale);
                 });
}

// The stored base is kept, so the next Play on the same target still starts from it.
void SummerPinballPop::Reset() {
    _tween.Kill();
    _tween = {};
    if (_hasBaseScale && _target) _target->SetLocalScale(_baseScale);
}

// Outlet.

void SummerPinballOutlet::Bind(Fields& fields) {
    fields.Value("_outletIndex", _outletIndex);
    fields.Optional("_seasonTokenAmountText", _seasonTokenAmountText);
    fields.Optional("_glow", _glow);
    fields.Value("_glowSortingOffset", _glowSortingOffset);
    fields.Value("_landGlowSize", _landGlowSize);
    fields.Value("_landGlowLifetime", _landGlowLifetime);
    fields.Value("_landGlowColor", _landGlowColor);
    fields.Optional("_labelRoot", _labelRoot);
    fields.Value("_labelPunchScale", _labelPunchScale);
    fields.Value("_labelPunchDuration", _labelPunchDuration);
    fields.Optional("_renderer", _renderer);
}

Handle<SpriteRenderer> SummerPinballOutlet::Renderer() {
    return CachedRenderer(*this, _renderer);
}

void SummerPinballOutlet::Start() {
    SummerPinballGlow::SortWith(_glow.Get(), Renderer().Get(), _glowSortingOffset);
}

// Called by the board while it builds its layout. Without a text object the amount is logged as
// missing and nothing else happens.
void SummerPinballOutlet::ApplySeasonTokenAmount(int amount) {
    if (!_seasonTokenAmountText) {
        Log::Error(
            "[SummerPinballOutlet] 출구 {}의 _seasonTokenAmountText가 배선되지 않았다. 획득량 표기가 씬에 적힌 옛 "
            "숫자로 남는다.",
            Object().Name());
        return;
    }
    _seasonTokenAmountText->SetText(std::to_string(amount));
}

// The outlet and its label have separate pops, each with its own base scale, so one can restart
// without disturbing the other.
void SummerPinballOutlet::PlayLandPop(float punchScale, float duration) {
    _outletPop.Play(&Object(), punchScale, duration, 6, 0.5f);
}

void SummerPinballOutlet::PlayLandGlow() {
    SummerPinballGlow::Emit(_glow.Get(), _landGlowSize, _landGlowLifetime, _landGlowColor);
}

void SummerPinballOutlet::PlayLandLabelPop() {
    _labelPop.Play(_labelRoot.Get(), _labelPunchScale, _labelPunchDuration, 5, 0.5f);
}

// Puts both scales back at once; the board does this before it measures the outlets.
void SummerPinballOutlet::ResetLandPop() {
    _outletPop.Reset();
    _labelPop.Reset();
}

// Bumper.

void SummerPinballBumper::Bind(Fields& fields) {
    fields.Optional("_gaugeFill", _gaugeFill);
    fields.Optional("_glow", _glow);
    fields.Value("_glowSortingOffset", _glowSortingOffset);
    fields.Optional("_ripple", _ripple);
    fields.Value("_rippleSize", _rippleSize);
    fields.Value("_rippleLifetime", _rippleLifetime);
    fields.Value("_rippleColor", _rippleColor);
    fields.Value("_rippleSortingOffset", _rippleSortingOffset);
    fields.Optional("_rewardIcon", _rewardIcon);
    fields.Value("_iconPunchScale", _iconPunchScale);
    fields.Value("_iconPunchDuration", _iconPunchDuration);
}

// Both effects are sorted against the bumper's own sprite, each with its own offset. Without a
// sprite they keep the sorting they had.
void SummerPinballBumper::Start() {
    const auto sprite = GetComponent<SpriteRenderer>();
    SummerPinballGlow::SortWith(_glow.Get(), sprite.Get(), _glowSortingOffset);
    SummerPinballGlow::SortWith(_ripple.Get(), sprite.Get(), _rippleSortingOffset);
}

// The glow emits with its own particle settings, while the ripple takes its size, lifetime and
// colour from the bumper. A further hit restarts the icon's pop.
void SummerPinballBumper::PlayHitEffect() {
    if (_glow) _glow->Emit(1);
    SummerPinballGlow::Emit(_ripple.Get(), _rippleSize, _rippleLifetime, _rippleColor);
    _iconPop.Play(_rewardIcon.Get(), _iconPunchScale, _iconPunchDuration, 4, 0.4f);
}

void SummerPinballBumper::SetGauge(int filledCount, int totalCount) {
    if (!_gaugeFill) return;
    // A total of zero would divide by zero, so the gauge is left as it was.
    if (totalCount <= 0) {
        Log::Error("[SummerPinballBumper] totalCount가 {}다. 게이지 비율을 계산할 수 없다.", totalCount);
        return;
    }
    // Cast to float first, as whole-number division would turn 3 of 4 into 0 instead of 0.75. A
    // count above the total, such as 5 of 4, shows a full gauge.
    _gaugeFill->SetFillAmount(Clamp01(static_cast<float>(filledCount) / static_cast<float>(totalCount)));
}

float SummerPinballBumper::GaugeFill() const {
    return _gaugeFill ? _gaugeFill->FillAmount() : 0;
}

// Shooter.

void SummerPinballShooter::Bind(Fields& fields) {
    fields.Optional("_shooterTransform", _shooterTransform);
    fields.Optional("_muzzleTransform", _muzzleTransform);
    fields.Value("_leftLocalX", _leftLocalX);
    fields.Value("_rightLocalX", _rightLocalX);
    fields.Value("_oscillationSpeed", _oscillationSpeed);
    fields.Value("_isOscillating", _isOscillating);
    fields.Optional("_launchGlow", _launchGlow);
    fields.Value("_launchGlowSize", _launchGlowSize);
    fields.Value("_launchGlowLifetime", _launchGlowLifetime);
    fields.Value("_launchGlowColor", _launchGlowColor);
    fields.Optional("_shooterRenderer", _shooterRenderer);
    fields.Value("_launchFlashColor", _launchFlashColor);
    fields.Value("_launchFlashDuration", _launchFlashDuration);
    fields.Value("_glowSortingOffset", _glowSortingOffset);
}

void SummerPinballShooter::Start() {
    SummerPinballGlow::SortWith(_launchGlow.Get(), _shooterRenderer.Get(), _glowSortingOffset);
    // Adds no time but places the shooter for its current phase, so it stands on its track even
    // when it does not oscillate.
    Advance(0);
}

// Falls back from the muzzle to the shooter's transform and then to this object, so a launch has a
// position whatever is wired.
Vec3 SummerPinballShooter::CurrentSpawnPosition() const {
    if (_muzzleTransform) return _muzzleTransform->Position();
    if (_shooterTransform) return _shooterTransform->Position();
    return Object().Position();
}

// How far the muzzle stands from the shooter in world space, or zero if either is not wired.
Vec3 SummerPinballShooter::SpawnWorldOffset() const {
    if (!_muzzleTransform || !_shooterTransform) return Vec3(0);
    return _muzzleTransform->Position() - _shooterTransform->Position();
}

void SummerPinballShooter::Update() {
    if (_isOscillating) Advance(Time::UnscaledDelta());
}

void SummerPinballShooter::Advance(float seconds) {
    if (!_shooterTransform) return;
    // One unit of phase is one crossing, so a speed of 0.5 takes two seconds from side to side.
    _phase += seconds * _oscillationSpeed;
    // A triangle wave, 0 to 1 and back over two units of phase.
    const float r = Clamp(_phase - std::floor(_phase / 2) * 2, 0.f, 2.f);
    // Phase 0 is the left end, 1 the right end and 2 the left again. At 2.5, r is 0.5 and t is
    // 0.5, halfway to the right; at 3.5, r is 1.5 and t is again 0.5, on the way back.
    const float t = 1 - std::abs(r - 1);
    Vec3 position = _shooterTransform->LocalPosition();
    position.x = _leftLocalX + (_rightLocalX - _leftLocalX) * Clamp01(t);
    _shooterTransform->SetLocalPosition(position);
}

void SummerPinballShooter::PlayLaunchEffect() {
    SummerPinballGlow::Emit(_launchGlow.Get(), _launchGlowSize, _launchGlowLifetime, _launchGlowColor);
    if (!_shooterRenderer || _launchFlashDuration <= 0) return;
    // Read before the first flash only; a launch during a flash would otherwise store the tinted
    // colour as the resting one.
    if (!_hasBaseRendererColor) {
        _baseRendererColor = _shooterRenderer->Color();
        _hasBaseRendererColor = true;
    }
    // The old tween goes before the flash colour is set, because its kill handler paints the
    // resting colour.
    _flashTween.Kill();
    _shooterRenderer->SetColor(_launchFlashColor);
    _flashTween = Tween::Tint(_shooterRenderer, _baseRendererColor, _launchFlashDuration).SetUnscaled().OnKill([this] {
        RestoreTint();
    });
}

void SummerPinballShooter::RestoreTint() {
    if (_hasBaseRendererColor && _shooterRenderer) _shooterRenderer->SetColor(_baseRendererColor);
}

// Ends a flash that is cut short, so the shooter is not still tinted when it is enabled again.
void SummerPinballShooter::OnDisable() {
    _flashTween.Kill();
    RestoreTint();
}

}  // namespace qm
