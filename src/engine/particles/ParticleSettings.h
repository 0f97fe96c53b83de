#pragma once

#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Enum.h"
#include "core/Math.h"
#include "engine/render/image/Sprite.h"

namespace qm {

class Fields;

/// A number that each particle draws for itself. In a template: "0.5" or "0.3 0.8".
struct FloatRange {
    constexpr FloatRange(float value = 0) : Min(value), Max(value) {}
    constexpr FloatRange(float min, float max) : Min(min), Max(max) {}

    float Min;
    float Max;
};

void ParseField(std::string_view text, FloatRange& range);

/// A factor over a particle's life, straight between its keys. In a template: evenly spaced values, "0 1 1 0", or
/// "time:value" pairs, "0:0 0.1:1 1:0". Without keys it is 1.
struct LifeCurve {
    float At(float life) const;

    /// Times from 0 to 1 in x, rising.
    std::vector<Vec2> Keys;
};

void ParseField(std::string_view text, LifeCurve& curve);

/// Particles thrown at one moment of each run, and perhaps again at intervals.
struct ParticleBurst {
    void Bind(Fields& fields);

    float Time = 0;
    int Count = 1;
    int Cycles = 1;
    float Interval = 0.01f;
};

/// Local particles move with their object; world particles stay where they were left.
QM_ENUM(ParticleSpace, Local, World);

/// What a particle system throws, and when. Lengths are in its object's units, angles in degrees anticlockwise.
struct ParticleSettings {
    void Bind(Fields& fields);

    // When.
    float Duration = 1;
    bool Loops = false;
    /// Starts a looping system as if it had been running for a while.
    bool Prewarms = false;
    float StartDelay = 0;
    bool EmissionEnabled = true;
    float RateOverTime = 0;
    /// For each unit that the object moves.
    float RateOverDistance = 0;
    std::vector<ParticleBurst> Bursts;
    int MaxParticles = 500;

    // Where: anywhere in a box, plus a distance outwards in the direction of flight.
    ParticleSpace Space = ParticleSpace::Local;
    Vec2 Area{0, 0};
    FloatRange Radius;
    float Direction = 90;
    /// The width of the fan round the direction.
    float Spread = 360;

    // How each starts.
    FloatRange Lifetime = 1;
    FloatRange Speed;
    /// The width of its sprite.
    FloatRange Size = 1;
    FloatRange Rotation;
    /// Degrees a second, in the plane.
    FloatRange Spin;
    /// Degrees a second, head over heels, as confetti does.
    FloatRange Tumble;
    /// Each takes one of them.
    std::vector<Color> StartColors{Colors::White};
    /// Each takes one of them, or with a frame rate plays them all. None is the material's sprite.
    std::vector<SpriteRef> Sprites;
    float FrameRate = 0;

    // How each lives.
    Vec2 Gravity{0, 0};
    /// The rate at which speed is lost, for each second.
    float Drag = 0;
    /// How far it wanders to either side, and how many times a second.
    float Sway = 0;
    float SwayFrequency = 1;
    /// Turns the sprite's right side towards where it flies.
    bool FacesVelocity = false;
    LifeCurve SizeOverLife;
    LifeCurve AlphaOverLife;
};

}  // namespace qm
