#pragma once

#include <functional>

#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

// The pieces that pop up over a cat. Each plays in unscaled time, and calls back at its end unless destroyed first.
namespace qm {

class Image;

/// An icon that pops in, stays a moment, and fades as it rises. Only its content moves, so its root can follow a cat.
class RisingIconView : public Component {
protected:
    RisingIconView(float holdSeconds, float exitSeconds, float riseLocalDistance)
        : _holdSeconds(holdSeconds), _exitSeconds(exitSeconds), _riseLocalDistance(riseLocalDistance) {}

    void Bind(Fields& fields) override;
    void Rise(std::function<void()> onComplete);

private:
    void Awake() override;
    void OnDisable() override { _sequence.Kill(); }

    Handle<SceneObject> _content;
    float _enterSeconds = 0.25f;
    float _holdSeconds;
    float _exitSeconds;
    float _riseLocalDistance;

    Vec3 _contentBaseLocalPosition{0};
    Vec3 _contentBaseScale{1};
    Tween _sequence;
};

/// A cat's happiness has risen or fallen.
class HappinessChangeIconView final : public RisingIconView {
public:
    HappinessChangeIconView() : RisingIconView(1.5f, 0.5f, 60) {}

    void Play(bool isGain, std::function<void()> onComplete);

private:
    void Bind(Fields& fields) override;

    Handle<SceneObject> _gainIcon;
    Handle<SceneObject> _drainIcon;
};

/// A cat has smelt something.
class CatPoopReactionIconView final : public RisingIconView {
public:
    CatPoopReactionIconView() : RisingIconView(1, 0.4f, 40) {}

    void Play(std::function<void()> onComplete) { Rise(std::move(onComplete)); }
};

/// What a cat is dreaming of, in a thought bubble.
class CatThinkingIconView final : public Component {
public:
    void Configure(const SpriteRef& picture, bool showFacilityImage);
    /// Pops up to `sizeFactor` of its usual size.
    void Play(const SpriteRef& picture, bool showFacilityImage, float sizeFactor, std::function<void()> onComplete);

private:
    void Bind(Fields& fields) override;
    void OnDisable() override { _sequence.Kill(); }

    Handle<Image> _catImage;
    Handle<Image> _facilityImage;
    float _popScale = 0.5f;
    float _enterSeconds = 0.22f;
    float _visibleSeconds = 5;
    float _exitSeconds = 0.18f;

    Tween _sequence;
};

}  // namespace qm
