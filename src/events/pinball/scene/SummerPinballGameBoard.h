#pragma once

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "engine/scene/Component.h"
#include "engine/templates/Template.h"
#include "events/pinball/SummerPinballSimulation.h"
#include "logic/random/DeterministicRandom.h"

namespace qm {

class ParticleSystem;
class SpriteRenderer;
class SummerPinballBumper;
class SummerPinballObstacle;
class SummerPinballOutlet;
class SummerPinballShooter;

/// The beach board as it lives in the event's scene. A shot's flight is run to its end as the ball is spawned, which
/// fixes its outlet; the same flight is then played back on screen, one simulation step each sixtieth of a second of
/// real time, so the ball the player watches lands where the shot was already recorded.
class SummerPinballGameBoard final : public Component {
public:
    static constexpr int MaxStepsPerFrame = 8;
    static constexpr int SplashPoolSize = 12;
    static constexpr float DropOutHorizontalRetention = 0.25f;
    static constexpr int MaxDropOutSteps = 90;
    static constexpr float DropOutFadeStartProgress = 0.6f;
    static constexpr float DropOutSpinDecayRate = 2.5f;
    static constexpr float MinCollisionImpulseSpeed = 0.5f;

    /// A ball has landed: its shot and the outlet.
    Event<int, int> OnOutletResolved;
    /// A bumper was touched, once for each touch.
    Event<int> OnBumperHit;

    /// Gives the outlet that the ball will land in, or nothing when the board cannot shoot.
    std::optional<int> TrySpawnBall(int shotId);
    int PreResolveOutlet(SummerPinballBallState ball) const;
    void BuildLayout();
    void ClearBalls();
    /// Plays back a span of real time: the views are moved on, and the flights stepped.
    void Advance(float seconds);

    void SetBumperGauge(int bumperIndex, int filled, int total);
    void PlayOutletLandPop(int outletIndex, float punchScale, float duration);
    std::optional<Vec3> TryGetBumperWorldPosition(int bumperIndex) const;
    std::optional<Vec3> TryGetOutletWorldPosition(int outletIndex) const;
    /// Of every sprite shown on the board.
    std::optional<Rect> TryGetWorldBounds() const;
    int BumperCount() const { return static_cast<int>(_bumpers.size()); }
    /// Whether a tap can become a ball.
    bool CanSpawn() const { return _ballPrefab && _shooter && _layout; }

    const SummerPinballBoardLayout* Layout() const { return _layout ? &*_layout : nullptr; }
    const SummerPinballSimParams& SimParams() const { return _simParams; }
    Handle<SummerPinballShooter> Shooter() const { return _shooter; }
    const std::vector<Handle<SummerPinballOutlet>>& Outlets() const { return _outlets; }
    const std::vector<Handle<SummerPinballBumper>>& Bumpers() const { return _bumpers; }
    int ActiveBallCount() const { return static_cast<int>(_activeBalls.size()); }
    /// The launch point of the next shot, in the board's units.
    Vec2 LaunchPoint() const;
    /// For tests: the views of the balls in flight, and the flights.
    std::vector<Handle<SceneObject>> BallViews() const;
    const SummerPinballBallState* BallState(int shotId) const;

private:
    struct ActiveBall {
        SummerPinballBallState State;
        Handle<SceneObject> View;
        std::array<int, 2> ReportedBumperHits{};
        int ReportedCollisions = 0;
        int SoundReportedBumperHits = 0;
        uint32_t Seed = 0;
        int ShotId = 0;
        bool IsDroppingOut = false;
        Vec2 DropOutVelocity{0};
        int DropOutSteps = 0;
        float DropOutStartY = 0;
        Handle<SpriteRenderer> ViewRenderer;
        double SpawnRealtime = 0;
        double DropOutStartRealtime = 0;
        float SpinDegrees = 0;
        float SpinSpeedDegrees = 0;
        Vec2 PreviousPosition{0};
        float PreviousSpinDegrees = 0;
        Handle<ParticleSystem> SparkleParticles;
        /// The strength of the glow round the ball, until its drop fades it out.
        std::optional<float> GlowAlpha;
    };

    void Bind(Fields& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// From the last to the first, dropping those whose view is gone.
    template <class Visit>
    void VisitBallsFromLast(Visit visit);
    ActiveBall* FindBall(int shotId);
    SceneObject& BallParent() const;
    void FillOutletLabels();
    void EnsureSplashPool();
    void SizeBallView(SceneObject& view) const;
    void PlaceView(ActiveBall& ball, float alpha) const;
    void EnforceLifetimes();
    void StepAll();
    void StepFlight(ActiveBall& ball);
    void ReportBumperHits(ActiveBall& ball);
    void GiveCollisionFeedback(ActiveBall& ball, Vec2 velocityBefore);
    void PlaySplash(const ActiveBall& ball, float impulse);
    void UpdateSpin(ActiveBall& ball, Vec2 velocityBefore, bool collided) const;
    void BeginDropOut(ActiveBall& ball);
    void StepDropOut(ActiveBall& ball) const;
    void ForceSettleNearest(ActiveBall& ball);
    void DestroyBall(size_t index);
    Vec3 BoardToWorld(Vec2 point) const;

    Handle<SummerPinballShooter> _shooter;
    std::vector<Handle<SummerPinballOutlet>> _outlets;
    std::vector<Handle<SummerPinballBumper>> _bumpers;
    TemplateRef _ballPrefab;
    Handle<SceneObject> _ballRoot;
    float _ballLogicalRadius = 0.288f;
    std::string _ballCollisionSfxKey = "UI/LiveOps/5/sfx_ball_bounce";
    float _ballCollisionSfxMinIntervalSeconds = 0.2f;
    std::string _bumperCollisionSfxKey = "UI/LiveOps/5/sfx_bumper_hit";
    std::string _launchSfxKey;
    TemplateRef _splashPrefab;
    float _splashMinImpulseSpeed = 2;
    float _dropOutTimeoutSeconds = 3;
    float _ballMaxLifetimeSeconds = 20;
    float _gravity = -18.58f;
    int _subSteps = 8;
    float _collisionJitterSpeed = 0.677f;
    float _bumperKickSpeed = 0;
    float _maxSpeed = 17.4f;
    int _maxSteps = 900;
    float _spinBaseSpeedDegrees = 200;
    float _spinSpeedPerVelocity = 55;
    float _spinMaxSpeedDegrees = 900;
    float _spinResponseRate = 3;
    float _spinCollisionBlend = 0.7f;

    std::vector<ActiveBall> _activeBalls;
    std::optional<SummerPinballBoardLayout> _layout;
    SummerPinballSimParams _simParams;
    float _stepAccumulator = 0;
    std::vector<Handle<SummerPinballObstacle>> _obstacles;
    std::vector<Handle<ParticleSystem>> _splashPool;
    int _splashCursor = 0;
    DeterministicRandom _seedSource;
    float _dropOutFloorY = 0;
    double _lastBallCollisionSfxTime = -std::numeric_limits<double>::infinity();
};

}  // namespace qm
