#pragma once

#include <span>
#include <utility>
#include <vector>

#include "core/Color.h"
#include "engine/scene/SceneObject.h"

namespace qm {

class ParticleSystem;
class SkeletonAnimation;
class SpriteRenderer;

/// Fades everything under an object for as long as it exists, and then puts the colours back.
class Ghost {
public:
    /// A tint's alpha is how much of it is blended in.
    static constexpr Color NoTint{1, 1, 1, 0};

    Ghost(const SceneObject& object, float alpha);
    Ghost(const Ghost&) = delete;
    Ghost& operator=(const Ghost&) = delete;
    ~Ghost();

    /// Colours the sprites and skeletons again, undoing whatever animations did meanwhile, and lights them up in the
    /// tint as much as its alpha says.
    void Reassert(Color tint = NoTint) const;
    float Alpha() const { return _alpha; }

private:
    std::vector<std::pair<Handle<SpriteRenderer>, Color>> _sprites;
    std::vector<std::pair<Handle<SkeletonAnimation>, Color>> _skeletons;
    std::vector<std::pair<Handle<ParticleSystem>, std::vector<Color>>> _particles;
    float _alpha;
};

Color ScaleAlpha(Color color, float scale);
/// For a particle system's start colours.
std::vector<Color> ScaleAlpha(std::vector<Color> colors, float scale);
void ScaleLiveParticleAlpha(ParticleSystem& particles, float scale);
/// Undoes `ScaleLiveParticleAlpha(particles, scale)` exactly for the particles that started with one of
/// `startColors`, which eight-bit alpha would otherwise round away; the others are divided by `scale`.
void UnscaleLiveParticleAlpha(ParticleSystem& particles, float scale, std::span<const Color> startColors);

}  // namespace qm
