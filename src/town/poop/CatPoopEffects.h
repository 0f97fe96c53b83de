#pragma once

#include <vector>

#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"

// What moves about a poop: the smell that rises from it and the flies that circle it. Both stand still while the town
// is suspended, and both fade by one factor for the ghost look.
namespace qm {

class SpriteRenderer;

/// What the two have in common: an animation time that stands still while the town is suspended, and a factor on
/// the alpha of every part. Either change redraws at once.
class CatPoopEffect : public Component {
public:
    /// Negative values are 0.
    void SetAlphaScale(float alphaScale);
    float AlphaScale() const { return _alphaScale; }
    /// Jumps to that point of the animation.
    void SetElapsed(float seconds);

protected:
    virtual void Draw() = 0;
    /// The parts' colours as the template gave them, taken at the first drawing.
    const std::vector<Color>& BaseColors(const std::vector<Handle<SpriteRenderer>>& parts);

    float Elapsed() const { return _elapsedSec; }

private:
    void Update() override;

    std::vector<Color> _baseColors;
    float _elapsedSec = 0;
    float _alphaScale = 1;
};

/// Wisps of smell that rise side by side, each swaying, swelling and fading over its cycle, a fraction of a cycle
/// apart.
class CatPoopSmellWisps final : public CatPoopEffect {
private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void Draw() override;

    std::vector<Handle<SpriteRenderer>> _wisps;
    float _cycleDurationSec = 2.4f;
    float _startLocalY = 0.14f;
    float _riseHeight = 0.18f;
    float _laneSpacing = 0.1f;
    float _swayWidth = 0.045f;
    float _swayCycles = 1.25f;
    float _peakAlpha = 0.62f;
    float _startScale = 0.7f;
    float _endScale = 1.1f;
    float _maxTiltDegrees = 10;
};

/// Flies on a figure of eight over the poop, each jittering on a noise of its own, beating their wings and facing the
/// way they go.
class CatPoopFlySwarm final : public CatPoopEffect {
private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void Draw() override;

    std::vector<Handle<SpriteRenderer>> _flies;
    std::vector<SpriteRef> _wingFrames;
    float _wingFlapIntervalSec = 0.07f;
    Vec3 _orbitCenter{0, 0.2f, 0};
    Vec2 _orbitRadius{0.19f, 0.09f};
    float _orbitLapsPerSec = 0.42f;
    float _jitterWidth = 0.018f;
    float _jitterFrequency = 8;
    bool _flipTowardTravel = true;
};

}  // namespace qm
