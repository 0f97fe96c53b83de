#pragma once

#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Enum.h"
#include "core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "events/pinball/SummerPinballBoardLayout.h"

namespace qm {

class Image;
class LabelText;
class ParticleSystem;
class Renderer;
class SpriteRenderer;
class WorldLabel;

QM_ENUM(SummerPinballObstacleShape, Circle, Box, Polygon);

/// A piece of the board that the ball bounces off. Its sprite is its shape: a circle is the sprite's inscribed circle,
/// a box its rectangle, and a polygon's points are fractions of the sprite's size round its centre.
class SummerPinballObstacle final : public Component {
public:
    SummerPinballObstacleShape Shape() const { return _shape; }
    SummerPinballSurface Surface() const { return _surface; }
    const std::vector<Vec2>& PolygonPoints() const { return _polygonPoints; }
    const Color& SplashColor() const { return _splashColor; }
    float Restitution() const { return SummerPinballSurfaceRestitution::Of(_surface); }
    Handle<SpriteRenderer> Renderer();

private:
    void Bind(Fields& fields) override;

    SummerPinballObstacleShape _shape = SummerPinballObstacleShape::Circle;
    SummerPinballSurface _surface = SummerPinballSurface::Deflector;
    std::vector<Vec2> _polygonPoints;
    Color _splashColor = Colors::White;
    Handle<SpriteRenderer> _renderer;
};

/// Plays one-shot glows on a particle system that is drawn just behind or in front of a sprite.
struct SummerPinballGlow {
    /// Takes the sprite's sorting layer, and its order plus `offset`.
    static void SortWith(ParticleSystem* glow, const qm::Renderer* owner, int offset);
    static void Emit(ParticleSystem* glow, float size, float lifetime, const Color& color);
};

/// A scale pop that always comes back to the scale that its target had before the first one.
class SummerPinballPop {
public:
    SummerPinballPop() = default;
    SummerPinballPop(const SummerPinballPop&) = delete;
    SummerPinballPop& operator=(const SummerPinballPop&) = delete;
    ~SummerPinballPop() { Reset(); }

    void Play(SceneObject* target, float punchScale, float duration, int vibrato, float elasticity);
    /// Stops it and puts the scale back.
    void Reset();

private:
    Handle<SceneObject> _target;
    Vec3 _baseScale{1};
    bool _hasBaseScale = false;
    Tween _tween;
};

/// A slot at the bottom of the board that a ball falls into; its sprite is the area that catches the ball. What it
/// pays stands on a label above it, which pops when a ball lands, since the slot's own scale is its area.
class SummerPinballOutlet final : public Component {
public:
    int OutletIndex() const { return _outletIndex; }
    Handle<SpriteRenderer> Renderer();

    void ApplySeasonTokenAmount(int amount);
    void PlayLandPop(float punchScale, float duration);
    void PlayLandGlow();
    void PlayLandLabelPop();
    void ResetLandPop();

    /// For tests.
    Handle<WorldLabel> AmountLabel() const { return _seasonTokenAmountText; }

private:
    void Bind(Fields& fields) override;
    void Start() override;
    void OnDisable() override { ResetLandPop(); }

    int _outletIndex = 0;
    Handle<WorldLabel> _seasonTokenAmountText;
    Handle<ParticleSystem> _glow;
    int _glowSortingOffset = 1;
    float _landGlowSize = 1.5f;
    float _landGlowLifetime = 0.4f;
    Color _landGlowColor{1, 0.97f, 0.8f, 1};
    Handle<SceneObject> _labelRoot;
    float _labelPunchScale = 1.25f;
    float _labelPunchDuration = 0.3f;
    Handle<SpriteRenderer> _renderer;
    SummerPinballPop _labelPop;
    SummerPinballPop _outletPop;
};

/// One of the two round bumpers: a ring behind it fills towards the ticket that every tenth touch pays.
class SummerPinballBumper final : public Component {
public:
    void PlayHitEffect();
    void SetGauge(int filledCount, int totalCount);

    /// For tests.
    float GaugeFill() const;
    Handle<SceneObject> RewardIcon() const { return _rewardIcon; }

private:
    void Bind(Fields& fields) override;
    void Start() override;
    void OnDisable() override { _iconPop.Reset(); }

    Handle<Image> _gaugeFill;
    Handle<ParticleSystem> _glow;
    int _glowSortingOffset = -11;
    Handle<ParticleSystem> _ripple;
    float _rippleSize = 1.4f;
    float _rippleLifetime = 0.45f;
    Color _rippleColor{0.6f, 0.9f, 1, 1};
    int _rippleSortingOffset = -11;
    Handle<SceneObject> _rewardIcon;
    float _iconPunchScale = 1.2f;
    float _iconPunchDuration = 0.25f;
    SummerPinballPop _iconPop;
};

/// The launcher that sweeps along the top of the board; a shot leaves from wherever its muzzle is at the tap.
class SummerPinballShooter final : public Component {
public:
    Vec3 CurrentSpawnPosition() const;
    Vec3 SpawnWorldOffset() const;
    void SetOscillating(bool oscillating) { _isOscillating = oscillating; }
    void PlayLaunchEffect();

    /// Moves the sweep on by a span of real time.
    void Advance(float seconds);
    Handle<SceneObject> Launcher() const { return _shooterTransform; }
    float LeftLocalX() const { return _leftLocalX; }
    float RightLocalX() const { return _rightLocalX; }

private:
    void Bind(Fields& fields) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void RestoreTint();

    Handle<SceneObject> _shooterTransform;
    Handle<SceneObject> _muzzleTransform;
    float _leftLocalX = -3.95f;
    float _rightLocalX = 3.95f;
    float _oscillationSpeed = 0.5f;
    bool _isOscillating = true;
    Handle<ParticleSystem> _launchGlow;
    float _launchGlowSize = 1.1f;
    float _launchGlowLifetime = 0.35f;
    Color _launchGlowColor{0.7f, 0.9f, 1, 1};
    Handle<SpriteRenderer> _shooterRenderer;
    Color _launchFlashColor = Colors::White;
    float _launchFlashDuration = 0.18f;
    int _glowSortingOffset = 1;
    float _phase = 0;
    Color _baseRendererColor = Colors::White;
    bool _hasBaseRendererColor = false;
    Tween _flashTween;
};

}  // namespace qm
