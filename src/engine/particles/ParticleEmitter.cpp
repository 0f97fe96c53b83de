/*
 * Simulates particles in a flat list, emits them by time, by burst and by distance, and draws them
 * as sprites. Step first moves the living, then lets EmitAlongPath and EmitOnSchedule add what has
 * come due; both end in Emit, which alone appends and keeps to MaxParticles. Local particles stay
 * in the emitter's space until Draw applies its place, while world particles are converted once,
 * in Emit.
 */
#include "engine/particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

constexpr float MinDuration = 0.01f;
constexpr float PrewarmStep = 1.f / 15;
constexpr float MaxPrewarm = 30;

/// How long one of the emitter's units is in the world.
float UnitOf(const Affine2& place) {
    return glm::length(place.Y);
}

/// Takes the whole part out of `amount`.
int TakeWhole(float& amount) {
    // An amount of 2.7 gives 2 and leaves 0.7, so slow rates add up over many steps instead of
    // being rounded away.
    const int whole = FloorToInt(amount);
    amount -= whole;
    return whole;
}

}  // namespace

void ParticleEmitter::Start() {
    _isEmitting = true;
    _time = -Settings.StartDelay;
    _owedForTime = _owedForDistance = 0;
    // Without this, a restarted emitter that has been moved would lay a trail from its old place
    // to the new one.
    _lastOrigin.reset();
}

void ParticleEmitter::Prewarm(const Affine2& place) {
    // The start delay is run through as well, since _time begins below zero. With no delay and
    // lives of up to 2 seconds this makes about 30 steps.
    const float warming = std::min(Settings.StartDelay + Settings.Lifetime.Max, MaxPrewarm);
    for (float time = 0; time < warming; time += PrewarmStep) Step(PrewarmStep, place);
}

void ParticleEmitter::Emit(int count, const Affine2& place, const EmitParams& params) {
    const ParticleSettings& s = Settings;
    // With the list already full the count is zero or less and the loop does nothing.
    count = std::min(count, s.MaxParticles - static_cast<int>(_particles.size()));
    for (int i = 0; i < count; ++i) {
        // The fan is centred on the direction: 90 with a spread of 60 gives headings from 60 to
        // 120 degrees.
        const Vec2 heading = Rotated({1, 0}, s.Direction + s.Spread * (_random.Value() - 0.5f));
        const Color color = s.StartColors.empty() ? Colors::White : _random.Pick(s.StartColors);
        // value_or evaluates its argument even when the parameter is set, so overriding a value
        // doesn't shift the random draws that follow.
        Particle particle{
            .Position = s.Area * (Vec2{_random.Value(), _random.Value()} - 0.5f),
            .Velocity = heading * Pick(s.Speed),
            .Lifetime = params.StartLifetime.value_or(Pick(s.Lifetime)),
            .StartSize = params.StartSize.value_or(Pick(s.Size)),
            .StartColor = params.StartColor.value_or(color).ToBytes(),
            .Rotation = Pick(s.Rotation),
            .Spin = Pick(s.Spin),
            .Tumble = Pick(s.Tumble),
            .Luck = _random.Value(),
        };
        particle.Position += heading * Pick(s.Radius);
        // From here a world particle no longer follows the emitter. Its size stays in emitter
        // units, and Draw scales it.
        if (s.Space == ParticleSpace::World) {
            particle.Position = place * particle.Position;
            particle.Velocity = place.Direction(particle.Velocity);
        }
        // Drawing divides the age by the lifetime, so a particle without a positive lifetime is
        // dropped here.
        if (particle.Lifetime > 0) _particles.push_back(particle);
    }
}

void ParticleEmitter::Step(float seconds, const Affine2& place) {
    if (!_lastOrigin) {
        // Must be set before prewarming: Prewarm calls Step again, which would otherwise find no
        // origin and recurse without end.
        _lastOrigin = place.Origin;
        if (_isEmitting && Settings.Loops && Settings.Prewarms) Prewarm(place);
    }
    // Moving comes before emitting, so that new particles are not aged by the step they are born
    // in.
    Move(seconds, place);
    if (_isEmitting && _time >= 0) EmitAlongPath(place);
    // Runs during the start delay too, because it is what moves _time forward.
    if (_isEmitting) EmitOnSchedule(seconds, place);
    _lastOrigin = place.Origin;
}

void ParticleEmitter::Move(float seconds, const Affine2& place) {
    // World particles have velocities in world units, so gravity, given in emitter units, is
    // scaled to match.
    const Vec2 pull = Settings.Gravity * seconds * (Settings.Space == ParticleSpace::World ? UnitOf(place) : 1);
    // The exponential makes drag independent of the frame rate: two steps of half a second keep
    // the same share of speed as one of a second.
    const float keptSpeed = std::exp(-Settings.Drag * seconds);
    for (Particle& particle : _particles) {
        particle.Age += seconds;
        particle.Velocity = particle.Velocity * keptSpeed + pull;
        particle.Position += particle.Velocity * seconds;
        particle.Rotation += particle.Spin * seconds;
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.Age >= particle.Lifetime; });
}

void ParticleEmitter::EmitOnSchedule(float seconds, const Affine2& place) {
    // The loop below takes one duration off at a time and would never end with a duration of zero.
    const float duration = std::max(Settings.Duration, MinDuration);
    float from = std::max(_time, 0.f);
    _time += seconds;
    int due = 0;
    // Splits a step that crosses the end of a run. With a duration of 1, _time at 0.9 and a step
    // of 0.3, a looping emitter counts 0.9 to 1, then 0 to 0.2. Without looping it stops after the
    // first part.
    for (; _isEmitting && _time >= duration; _time -= duration) {
        due += CountDue(std::exchange(from, 0), duration);
        _isEmitting = Settings.Loops;
    }
    if (_isEmitting && _time > from) due += CountDue(from, _time);
    // The count is taken even when emission is off, so that switching it on releases no backlog.
    if (Settings.EmissionEnabled) Emit(due, place);
}

int ParticleEmitter::CountDue(float from, float to) {
    int due = TakeWhole(_owedForTime += Settings.RateOverTime * (to - from));
    for (const ParticleBurst& burst : Settings.Bursts) {
        for (int cycle = 0; cycle < burst.Cycles; ++cycle) {
            const float time = burst.Time + cycle * burst.Interval;
            // The start is included and the end is not, so a burst on the border between two steps
            // fires once. A burst timed at or after the run's end never does.
            if (time >= from && time < to) due += burst.Count;
        }
    }
    return due;
}

void ParticleEmitter::EmitAlongPath(const Affine2& place) {
    if (!Settings.EmissionEnabled || Settings.RateOverDistance <= 0 || UnitOf(place) == 0) return;
    // The distance is measured in emitter units: 6 world units at a scale of 2 are 3, which at a
    // rate of 5 earn 15 particles.
    _owedForDistance += Settings.RateOverDistance * glm::distance(*_lastOrigin, place.Origin) / UnitOf(place);
    // TakeWhole has already removed the full number, so what a long jump earns beyond the cap is
    // forgotten, not carried over.
    const int count = std::min(TakeWhole(_owedForDistance), Settings.MaxParticles);
    for (int i = 1; i <= count; ++i) {
        // Four particles sit at 1/4, 1/2, 3/4 and the end of the path. The start is left out, as
        // the previous step reached it.
        Emit(1, {place.X, place.Y, Lerp(*_lastOrigin, place.Origin, static_cast<float>(i) / count)});
    }
}

const Sprite* ParticleEmitter::SpriteOf(const Particle& particle, const Brush& brush) const {
    const std::vector<SpriteRef>& sprites = Settings.Sprites;
    if (sprites.empty()) return brush.Material ? brush.Material->Sprite.get() : nullptr;
    // With 4 sprites and a Luck of 0.6 this starts at 2.4, the third sprite; at 10 frames a second
    // it is 4.4 after 0.2 seconds, which wraps to the first.
    const float frame = particle.Luck * sprites.size() + particle.Age * Settings.FrameRate;
    return sprites[static_cast<size_t>(std::max(FloorToInt(frame), 0)) % sprites.size()].get();
}

Affine2 ParticleEmitter::PoseOf(const Particle& particle, float unit) const {
    const float size = particle.StartSize * Settings.SizeOverLife.At(particle.Age / particle.Lifetime) * unit;
    // Unrelated to the choice of sprite, which takes the leading digits.
    const float phase = particle.Luck * 1000;
    // The cosine squeezes the height and turns it negative, which shows the sprite flipping over.
    // Without tumble the phase must not count, or the sprite would stay squashed.
    const float flatness =
        particle.Tumble == 0 ? 1 : std::cos(particle.Tumble * DegreesToRadians * particle.Age + phase);
    float angle = particle.Rotation;
    if (Settings.FacesVelocity) angle += std::atan2(particle.Velocity.y, particle.Velocity.x) * RadiansToDegrees;

    Affine2 pose = Affine2::Rotation(angle) * Affine2::Scale({size, size * flatness});
    pose.Origin = particle.Position;
    if (Settings.Sway != 0) {
        // Subtracting the sine of the phase makes the swing zero at birth, so the particle starts
        // where it was emitted. Only the pose sways; Position is untouched.
        const float swing = std::sin(2 * Pi * Settings.SwayFrequency * particle.Age + phase) - std::sin(phase);
        pose.Origin.x += Settings.Sway * unit * swing;
    }
    return pose;
}

void ParticleEmitter::Draw(DrawList& list, Brush brush, const Affine2& place, const Color& tint) const {
    const bool isInWorld = Settings.Space == ParticleSpace::World;
    const Affine2 transform = isInWorld ? Affine2() : place;
    const float unit = isInWorld ? UnitOf(place) : 1;
    for (const Particle& particle : _particles) {
        const Sprite* sprite = SpriteOf(particle, brush);
        // One unit wide, with the height from the sprite's proportions: 64 by 32 gives 1 by 0.5.
        const Vec2 size(1, sprite ? sprite->Size.y / sprite->Size.x : 1);
        const Rect area = Rect::FromSize(-size * (sprite ? sprite->Pivot : Vec2(0.5f)), size);
        Color color = Color::FromBytes(particle.StartColor) * tint;
        color.A *= Settings.AlphaOverLife.At(particle.Age / particle.Lifetime);
        brush.Texture = sprite ? sprite->Texture.get() : nullptr;
        list.AddRect(brush, area, sprite ? sprite->Uv : Rect{}, transform * PoseOf(particle, unit), color);
    }
}

Rect ParticleEmitter::Bounds(const Affine2& place) const {
    const Affine2 toLocal = Settings.Space == ParticleSpace::World ? place.Inverse() : Affine2();
    std::optional<Rect> bounds;
    for (const Particle& particle : _particles) {
        // StartSize is already in emitter units, so only the position goes through the inverse.
        const Rect box = Rect::FromCenter(toLocal * particle.Position, Vec2(particle.StartSize));
        bounds = bounds ? bounds->Union(box) : box;
    }
    return bounds.value_or(Rect{});
}

}  // namespace qm
