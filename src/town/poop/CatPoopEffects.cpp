/*
 * Draws both effects as functions of one clock: positions and colours are worked out anew from the
 * elapsed time and the part's index, so nothing else carries over between frames. Update,
 * SetElapsed and SetAlphaScale all end in the virtual Draw, which takes the clock, the alpha
 * factor and the kept base colours from the base class. Enabling sets the clock to a random point,
 * so that poops placed together do not move in step.
 */
#include "town/poop/CatPoopEffects.h"

#include <algorithm>
#include <cmath>

#include "core/Motion.h"
#include "core/Random.h"
#include "engine/Time.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Fields.h"
#include "town/scene/TownSimulationGate.h"

namespace qm {
namespace {

constexpr float Tau = 2 * Pi;

// Rounds down, so negative input wraps upward too: 2.75 and -0.25 both give 0.75.
float Fraction(float value) {
    return value - std::floor(value);
}

}  // namespace

QM_COMPONENT(CatPoopSmellWisps);
QM_COMPONENT(CatPoopFlySwarm);

void CatPoopEffect::Update() {
    if (TownSimulationGate::IsSuspended()) return;
    _elapsedSec += Time::Delta();
    Draw();
}

void CatPoopEffect::SetElapsed(float seconds) {
    _elapsedSec = seconds;
    Draw();
}

void CatPoopEffect::SetAlphaScale(float alphaScale) {
    _alphaScale = std::max(0.0f, alphaScale);
    Draw();
}

const std::vector<Color>& CatPoopEffect::BaseColors(const std::vector<Handle<SpriteRenderer>>& parts) {
    // Drawing overwrites the parts' colours, so the alpha factor must start from these kept ones:
    // 0.15 applied twice to the part's own colour would leave 0.0225. They are taken again if the
    // number of parts changes. An empty part counts as white, which keeps the indices in line.
    if (_baseColors.size() != parts.size()) {
        _baseColors.clear();
        for (const auto& part : parts) _baseColors.push_back(part ? part->Color() : Colors::White);
    }
    return _baseColors;
}

void CatPoopSmellWisps::Bind(Fields& fields) {
    fields.Optional("_wisps", _wisps);
    fields.Value("_cycleDurationSec", _cycleDurationSec);
    fields.Value("_startLocalY", _startLocalY);
    fields.Value("_riseHeight", _riseHeight);
    fields.Value("_laneSpacing", _laneSpacing);
    fields.Value("_swayWidth", _swayWidth);
    fields.Value("_swayCycles", _swayCycles);
    fields.Value("_peakAlpha", _peakAlpha);
    fields.Value("_startScale", _startScale);
    fields.Value("_endScale", _endScale);
    fields.Value("_maxTiltDegrees", _maxTiltDegrees);
}

void CatPoopSmellWisps::OnEnable() {
    SetElapsed(_cycleDurationSec > 0 ? Random::Shared().Range(0.0f, _cycleDurationSec) : 0);
}

void CatPoopSmellWisps::Draw() {
    const int count = static_cast<int>(_wisps.size());
    if (count == 0 || _cycleDurationSec <= 0) return;
    const std::vector<Color>& baseColors = BaseColors(_wisps);
    const float elapsed = Elapsed();
    for (int i = 0; i < count; ++i) {
        const auto& wisp = _wisps[static_cast<size_t>(i)];
        if (!wisp) continue;
        // Spreads the wisps evenly over the cycle: three of them stand at 0, 1/3 and 2/3 when the
        // clock is at 0.
        const float t = Clamp01(Fraction(elapsed / _cycleDurationSec + static_cast<float>(i) / count));
        const float sway = std::sin(Tau * (_swayCycles * t + 0.37f * i));
        SceneObject& object = wisp->Object();
        // Lanes are centred on the poop: three wisps 0.1 apart stand at -0.1, 0 and 0.1 before the
        // sway. The square root makes the rise fast at first, with half the height reached at a
        // quarter of the cycle.
        object.SetLocalPosition(Vec3((i - (count - 1) * 0.5f) * _laneSpacing + _swayWidth * sway,
                                     std::sqrt(t) * _riseHeight + _startLocalY, 0));
        // The sway width cancels out, so the tilt follows the sway's direction and grows with t; a
        // width of 0 gives no tilt instead of a division by zero.
        object.SetLocalRotation(-(t * _maxTiltDegrees * _swayWidth * sway / std::max(_swayWidth, 0.0001f)));
        const float scale = _startScale + t * (_endScale - _startScale);
        object.SetLocalScale(Vec3(scale, scale, 1));
        const Color base = baseColors[static_cast<size_t>(i)];
        wisp->SetColor(base.WithAlpha(AlphaScale() * std::pow(std::sin(Pi * t), 0.7f) * base.A * _peakAlpha));
    }
}

void CatPoopFlySwarm::Bind(Fields& fields) {
    fields.Optional("_flies", _flies);
    fields.Value("_wingFrames", _wingFrames);
    fields.Value("_wingFlapIntervalSec", _wingFlapIntervalSec);
    fields.Value("_orbitCenter", _orbitCenter);
    fields.Value("_orbitRadius", _orbitRadius);
    fields.Value("_orbitLapsPerSec", _orbitLapsPerSec);
    fields.Value("_jitterWidth", _jitterWidth);
    fields.Value("_jitterFrequency", _jitterFrequency);
    fields.Value("_flipTowardTravel", _flipTowardTravel);
}

void CatPoopFlySwarm::OnEnable() {
    SetElapsed(Random::Shared().Range(0.0f, 10.0f));
}

void CatPoopFlySwarm::Draw() {
    const int count = static_cast<int>(_flies.size());
    const int frames = static_cast<int>(_wingFrames.size());
    const float elapsed = Elapsed();
    const float noiseTime = elapsed * _jitterFrequency;
    const std::vector<Color>& baseColors = BaseColors(_flies);
    for (int i = 0; i < count; ++i) {
        const auto& fly = _flies[static_cast<size_t>(i)];
        if (!fly) continue;
        const float angle = Tau * (elapsed * _orbitLapsPerSec + static_cast<float>(i) / count);
        const float seed = i * 17.3f;
        // Maps noise from 0..1 to -1..1. The seeds differ by fly and by axis, so that neither two
        // flies nor x and y move alike.
        const float jitterX = _jitterWidth * (2 * PerlinNoise(seed, noiseTime) - 1);
        const float jitterY = _jitterWidth * (2 * PerlinNoise(seed + 5.1f, noiseTime) - 1);
        fly->Object().SetLocalPosition(Vec3(_orbitRadius.x * std::sin(angle) + jitterX + _orbitCenter.x,
                                            _orbitRadius.y * std::sin(2 * angle) + jitterY + _orbitCenter.y,
                                            _orbitCenter.z));
        // The cosine has the sign of the orbit's sideways speed while radius and lap rate are
        // positive; the jitter is left out, so it cannot make a fly flicker between sides.
        if (_flipTowardTravel) fly->SetFlipX(std::cos(angle) < 0);
        if (frames > 0 && _wingFlapIntervalSec > 0) {
            // Neighbouring flies are half a frame apart: with two frames of 0.07 s, at 0.05 s fly
            // 0 shows frame 0 (0.71) and fly 1 frame 1 (1.21). The clamp still admits the frame
            // count itself, hence the min on the index.
            const float f = Clamp(std::fmod(i * 0.5f + elapsed / _wingFlapIntervalSec, static_cast<float>(frames)),
                                  0.0f, static_cast<float>(frames));
            if (const SpriteRef& frame = _wingFrames[std::min(frames - 1, static_cast<int>(f))]) fly->SetSprite(frame);
        }
        const Color base = baseColors[static_cast<size_t>(i)];
        fly->SetColor(base.WithAlpha(base.A * AlphaScale()));
    }
}

}  // namespace qm
