/*
 * Fades an object's sprites, skeletons and particles for as long as the Ghost lives, and gives
 * them their colours back when it is destroyed. The constructor records the original colours, and
 * Reassert works from these, so it can be repeated without fading twice: 0.8 at an alpha of 0.5 is
 * 0.4 each time. Particles are outside Reassert; their start colours and live particles are scaled
 * once and scaled back at the end.
 */
#include "town/visuals/Ghost.h"

#include <algorithm>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace qm {

Ghost::Ghost(const SceneObject& object, float alpha) : _alpha(alpha) {
    // Inactive children are included, so one that is switched on later is already faded.
    for (const auto& renderer : object.GetComponentsInChildren<Renderer>(Inactive::Include)) {
        if (const auto sprite = renderer.As<SpriteRenderer>()) {
            _sprites.emplace_back(sprite, sprite->Color());
        } else if (const auto animation = renderer.As<SkeletonAnimation>(); animation && animation->Skeleton()) {
            _skeletons.emplace_back(animation, animation->Skeleton()->Color());
        } else if (const auto particles = renderer.As<ParticleSystem>()) {
            std::vector<Color>& colors = particles->Settings().StartColors;
            // The old colours go into the record as the faded ones take their place.
            _particles.emplace_back(particles, std::exchange(colors, ScaleAlpha(colors, alpha)));
            ScaleLiveParticleAlpha(*particles, alpha);
        }
    }
    Reassert();
}

Ghost::~Ghost() {
    for (const auto& [particles, colors] : _particles) {
        // The ghost does not own what it fades, so a renderer may be gone by now.
        if (!particles) continue;
        particles->Settings().StartColors = colors;
        // Must come before _alpha is set to 1, and a zero alpha has no inverse.
        if (_alpha > 0) ScaleLiveParticleAlpha(*particles, 1 / _alpha);
    }
    _alpha = 1;
    Reassert();
}

void Ghost::Reassert(Color tint) const {
    // The tint lights the art up: blended into the colour that multiplies it, a green would turn coral brown.
    const auto ghostly = [&](Color source) { return source.WithAlpha(source.A * _alpha); };
    const Color highlight = tint.WithAlpha(Clamp01(tint.A));
    for (const auto& [sprite, color] : _sprites) {
        if (!sprite) continue;
        sprite->SetColor(ghostly(color));
        sprite->Properties().Highlight = highlight;
    }
    for (const auto& [animation, color] : _skeletons) {
        if (!animation || !animation->Skeleton()) continue;
        animation->Skeleton()->SetColor(ghostly(color));
        animation->Properties().Highlight = highlight;
    }
}

Color ScaleAlpha(Color color, float scale) {
    return color.WithAlpha(color.A * scale);
}

std::vector<Color> ScaleAlpha(std::vector<Color> colors, float scale) {
    for (Color& color : colors) color = ScaleAlpha(color, scale);
    return colors;
}

namespace {

uint8_t ScaledAlpha(float alpha, float scale) {
    return static_cast<uint8_t>(Clamp(RoundHalfToEven(alpha * scale), 0, 255));
}

}  // namespace

void ScaleLiveParticleAlpha(ParticleSystem& particles, float scale) {
    for (Particle& particle : particles.Particles()) particle.StartColor.A = ScaledAlpha(particle.StartColor.A, scale);
}

void UnscaleLiveParticleAlpha(ParticleSystem& particles, float scale, std::span<const Color> startColors) {
    if (scale <= 0) return;
    for (Particle& particle : particles.Particles()) {
        const uint8_t faded = particle.StartColor.A;
        // A particle born faded took the faded start colour; one born before was faded afterwards.
        const auto original = std::ranges::find_if(startColors, [&](const Color& color) {
            // Dividing alone would lose what rounding took: 101 at 0.5 becomes 50, and doubled
            // gives 100. So the start colour that fades to this byte is looked up first, and
            // division serves only when none matches.
            return ScaledAlpha(color.ToBytes().A, scale) == faded || ScaleAlpha(color, scale).ToBytes().A == faded;
        });
        particle.StartColor.A = original != startColors.end() ? original->ToBytes().A : ScaledAlpha(faded, 1 / scale);
    }
}

}  // namespace qm
