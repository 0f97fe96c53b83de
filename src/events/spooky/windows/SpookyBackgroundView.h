#pragma once

#include <span>
#include <vector>

#include "core/Handle.h"
#include "engine/tween/Tween.h"

namespace qm {

class Graphic;
class RawImage;
class UIRect;

/// The night behind the spooky street: sky, clouds, hills and road that scroll their repeating textures, two rows of
/// props that wrap around, and a moon, bats and lights that keep moving between steps. Each walk is one step left,
/// the far layers less than the near ones.
class SpookyBackgroundView : public Tracked {
public:
    static constexpr float StepDistance = 900;
    static constexpr float StepDuration = 0.5f;
    static constexpr float SkySpeedRatio = 0.05f;
    static constexpr float HillSpeedRatio = 0.2f;
    static constexpr float RoadSpeedRatio = 1.4f;
    static constexpr float StreetPropSpeedRatio = 1;
    static constexpr float BackPropSpeedRatio = 0.6f;
    static constexpr float CloudDriftSeconds = 60;
    static constexpr float BatBobDistance = 34;
    static constexpr float BatBobDuration = 1.6f;
    static constexpr float BatBobDurationStep = 0.25f;
    static constexpr float BatBobPhaseStep = 0.45f;
    static constexpr float FlickerMinAlphaRatio = 0.82f;
    static constexpr float FlickerDurationMin = 0.9f;
    static constexpr float FlickerDurationMax = 1.7f;
    static constexpr float MoonBobDistance = 10;
    static constexpr float MoonBobDuration = 5;

    /// One row of props that moves as one and wraps around, so that the street never ends.
    class PropRail {
    public:
        explicit PropRail(float speedRatio) : _speedRatio(speedRatio) {}

        float StepPerWalk() const { return _speedRatio * StepDistance; }
        float Span() const { return _span; }

        void Bind(std::vector<Handle<UIRect>> props);
        void Scroll(TweenOwner owner);
        void Wrap(UIRect& prop) const;
        void KillTweens();

    private:
        float _speedRatio;
        std::vector<Handle<UIRect>> _props;
        std::vector<Tween> _tweens;
        float _span = 0;
        float _wrapX = 0;
    };

    /// The loop that props one to a step slot make: the number of distinct slots, times the step.
    static float ResolveRailSpan(std::span<const float> propXs, float railStep);
    static float ResolveRailWrapX(float leftmostX, float railStep) { return leftmostX - railStep / 2; }
    static float WrapRailX(float x, float railWrapX, float railSpan) { return x < railWrapX ? x + railSpan : x; }

    ~SpookyBackgroundView();

    void Bind(Handle<RawImage> sky, Handle<RawImage> cloud, Handle<RawImage> hill, Handle<RawImage> road,
              Handle<UIRect> moon, std::vector<Handle<UIRect>> bats, std::vector<Handle<UIRect>> streetProps,
              std::vector<Handle<UIRect>> backProps, std::vector<Handle<Graphic>> flickerLights);

    void PlayParallaxStep();
    void StartAmbient();
    void StopAmbient();
    void Dispose();

private:
    void StepLayer(const Handle<RawImage>& layer, Tween& tween, float ratio);

    Handle<RawImage> _sky;
    Handle<RawImage> _cloud;
    Handle<RawImage> _hill;
    Handle<RawImage> _road;
    Handle<UIRect> _moon;
    std::vector<Handle<UIRect>> _bats;
    std::vector<Handle<Graphic>> _flickerLights;
    Tween _skyTween;
    Tween _cloudDriftTween;
    Tween _hillTween;
    Tween _roadTween;
    Tween _moonBob;
    std::vector<Tween> _batBobs;
    std::vector<Tween> _flickerTweens;
    PropRail _streetPropRail{StreetPropSpeedRatio};
    PropRail _backPropRail{BackPropSpeedRatio};
    std::vector<float> _flickerBaseAlphas;
    float _cloudDriftUv = 0;
};

}  // namespace qm
