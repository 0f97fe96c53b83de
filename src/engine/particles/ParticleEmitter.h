#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/Random.h"
#include "engine/particles/ParticleSettings.h"
#include "engine/render/draw/DrawList.h"

namespace qm {

struct Particle {
    Vec2 Position;
    Vec2 Velocity;
    float Age = 0;
    float Lifetime = 1;
    float StartSize = 1;
    Color32 StartColor;
    float Rotation = 0;
    float Spin = 0;
    float Tumble = 0;
    /// From 0 to 1, its own for life: it picks the sprite and the phase of each wobble.
    float Luck = 0;
};

/// What a particle emitted by hand has instead of the system's settings.
struct EmitParams {
    std::optional<float> StartSize;
    std::optional<float> StartLifetime;
    std::optional<Color> StartColor;
};

/// Throws, moves and draws particles. It belongs to no scene: each call is told where the emitter stands in the world.
class ParticleEmitter {
public:
    /// Its chance is its own, so that an effect never changes what the game's rules draw.
    explicit ParticleEmitter(uint64_t seed) : _random(seed) {}

    ParticleSettings Settings;

    /// Begins a run at the next step, wherever the emitter has been put by then. The live particles stay.
    void Start();
    void StopEmitting() { _isEmitting = false; }
    void Clear() { _particles.clear(); }
    bool IsEmitting() const { return _isEmitting; }
    bool IsAlive() const { return _isEmitting || !_particles.empty(); }

    void Emit(int count, const Affine2& place, const EmitParams& params = {});
    void Step(float seconds, const Affine2& place);

    std::span<Particle> Particles() { return _particles; }
    std::span<const Particle> Particles() const { return _particles; }

    /// The brush's texture is ignored.
    void Draw(DrawList& list, Brush brush, const Affine2& place, const Color& tint) const;
    /// In the emitter's own space.
    Rect Bounds(const Affine2& place) const;

private:
    float Pick(FloatRange range) { return _random.Range(range.Min, range.Max); }
    void Prewarm(const Affine2& place);
    void Move(float seconds, const Affine2& place);
    void EmitOnSchedule(float seconds, const Affine2& place);
    void EmitAlongPath(const Affine2& place);
    /// The particles due in the part of one run from `from` up to `to`.
    int CountDue(float from, float to);
    const Sprite* SpriteOf(const Particle& particle, const Brush& brush) const;
    /// From a unit-wide sprite to the space that the particles move in.
    Affine2 PoseOf(const Particle& particle, float unit) const;

    Random _random;
    std::vector<Particle> _particles;
    bool _isEmitting = false;
    /// Into the current run; negative during the start delay.
    float _time = 0;
    /// Fractions of a particle that the rates have earned.
    float _owedForTime = 0;
    float _owedForDistance = 0;
    /// None before the first step of a run.
    std::optional<Vec2> _lastOrigin;
};

}  // namespace qm
