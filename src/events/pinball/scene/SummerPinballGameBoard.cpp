/*
 * Plays beach-ball shots on the board: a new ball's flight is first simulated to its end to learn
 * its outlet, then repeated from the same state in fixed steps as frames go by. Enabling the
 * component builds the collision layout and parameters that both runs read. Advance turns elapsed
 * time into steps; a flying ball is simulated and gives off hits, sounds and splashes, and once
 * resolved it becomes a plain fall that fades out. The balls share one vector that event listeners
 * may change, so a ball is found again by its shot id after bumper events.
 */
#include "events/pinball/scene/SummerPinballGameBoard.h"

#include <algorithm>
#include <cmath>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "core/time/Clock.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/SummerPinballData.h"
#include "engine/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/scene/Fields.h"
#include "events/pinball/scene/SummerPinballBoardLayoutBuilder.h"
#include "events/pinball/scene/SummerPinballPieces.h"

namespace qm {
namespace {

constexpr float Tiny = std::numeric_limits<float>::min();
constexpr float DegreesPerRadian = 57.29578f;

// The tolerance is a millionth of the larger magnitude, so 100 and 100.00005 count as equal. The
// floor of Tiny * 8 keeps two zeros equal, since the comparison is strict and a relative tolerance
// alone would be 0.
bool NearlyEqual(float a, float b) {
    return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Tiny * 8);
}

}  // namespace

QM_COMPONENT(SummerPinballGameBoard);

void SummerPinballGameBoard::Bind(Fields& fields) {
    fields.Optional("_shooter", _shooter);
    fields.Optional("_outlets", _outlets);
    fields.Optional("_bumpers", _bumpers);
    fields.Value("_ballPrefab", _ballPrefab);
    fields.Optional("_ballRoot", _ballRoot);
    fields.Value("_ballLogicalRadius", _ballLogicalRadius);
    fields.Value("_ballCollisionSfxKey", _ballCollisionSfxKey);
    fields.Value("_ballCollisionSfxMinIntervalSeconds", _ballCollisionSfxMinIntervalSeconds);
    fields.Value("_bumperCollisionSfxKey", _bumperCollisionSfxKey);
    fields.Value("_launchSfxKey", _launchSfxKey);
    fields.Value("_splashPrefab", _splashPrefab);
    fields.Value("_splashMinImpulseSpeed", _splashMinImpulseSpeed);
    fields.Value("_dropOutTimeoutSeconds", _dropOutTimeoutSeconds);
    fields.Value("_ballMaxLifetimeSeconds", _ballMaxLifetimeSeconds);
    fields.Value("_gravity", _gravity);
    fields.Value("_subSteps", _subSteps);
    fields.Value("_collisionJitterSpeed", _collisionJitterSpeed);
    fields.Value("_bumperKickSpeed", _bumperKickSpeed);
    fields.Value("_maxSpeed", _maxSpeed);
    fields.Value("_maxSteps", _maxSteps);
    fields.Value("_spinBaseSpeedDegrees", _spinBaseSpeedDegrees);
    fields.Value("_spinSpeedPerVelocity", _spinSpeedPerVelocity);
    fields.Value("_spinMaxSpeedDegrees", _spinMaxSpeedDegrees);
    fields.Value("_spinResponseRate", _spinResponseRate);
    fields.Value("_spinCollisionBlend", _spinCollisionBlend);
}

// Room for eight balls, not a limit. A ninth makes the vector move its elements, which ends any
// reference or pointer to a ball.
void SummerPinballGameBoard::Awake() {
    _activeBalls.reserve(8);
}

// The layout is measured again at each enabling. The seed source restarts from the low 32 bits of
// the clock's ticks, so shots differ from one enabling to the next.
void SummerPinballGameBoard::OnEnable() {
    BuildLayout();
    _seedSource = DeterministicRandom(static_cast<uint32_t>(Clock::UtcNow().Ticks()));
    _stepAccumulator = 0;
}

void SummerPinballGameBoard::OnDisable() {
    ClearBalls();
}

SceneObject& SummerPinballGameBoard::BallParent() const {
    return _ballRoot ? *_ballRoot : Object();
}

// The simulation works in the board's own units on the plane z = 0; LaunchPoint makes the opposite
// conversion.
Vec3 SummerPinballGameBoard::BoardToWorld(Vec2 point) const {
    return Object().TransformPoint(Vec3(point, 0));
}

// Prepares what a shot needs: outlet labels, collision layout, splash pool, drop-out floor and
// simulation parameters. The early returns come before the layout is touched, so a first build
// that fails leaves it empty and TrySpawnBall refuses to shoot.
void SummerPinballGameBoard::BuildLayout() {
    if (!_ballPrefab) {
        Log::Error("[SummerPinballGameBoard] _ballPrefab이 배선되지 않았다. 레이아웃을 만들 수 없다.");
        return;
    }
    // Written as a negated comparison so that NaN is turned down along with zero and negative
    // radii.
    if (!(_ballLogicalRadius > Tiny)) {
        Log::Error("[SummerPinballGameBoard] _ballLogicalRadius가 {}다. 0보다 커야 한다.", _ballLogicalRadius);
        return;
    }
    // The view is sized in the ball root's units while collisions use the board's, so unequal
    // scales would draw a ball larger or smaller than the one that collides. A mismatch is logged
    // and the build goes on.
    if (_ballRoot) {
        const Vec3 board = Object().WorldScale();
        const Vec3 root = _ballRoot->WorldScale();
        if (!NearlyEqual(board.x, root.x) || !NearlyEqual(board.y, root.y)) {
            Log::Error(
                "[SummerPinballGameBoard] _ballRoot({})의 스케일 ({}, {})이 보드 스케일 ({}, {})과 다르다. "
                "비치볼 크기가 충돌 반지름과 어긋난다.",
                _ballRoot->Name(), root.x, root.y, board.x, board.y);
        }
    }
    // An outlet caught in mid-pop is scaled up; its base scale is put back before the builder is
    // given the outlets.
    for (const auto& outlet : _outlets) {
        if (outlet) outlet->ResetLandPop();
    }
    FillOutletLabels();

    // A failed build empties the layout instead of keeping an earlier one, and the board then
    // stays idle.
    try {
        _layout.emplace(
            SummerPinballBoardLayoutBuilder::Build(&Object(), _outlets, _bumpers, _ballLogicalRadius, &_obstacles));
    } catch (const std::exception& error) {
        Log::Error("[SummerPinballGameBoard] The board has no layout and takes no shot: {}", error.what());
        _layout.reset();
    }
    EnsureSplashPool();

    // A falling ball is removed below the lowest outlet edge. With MinY values of -4.2 and -4.5
    // the floor is -4.5.
    _dropOutFloorY = 0;
    if (_layout) {
        _dropOutFloorY = std::numeric_limits<float>::max();
        for (const auto& area : _layout->Outlets) _dropOutFloorY = std::min(_dropOutFloorY, area.MinY);
    }
    if (!_layout || _layout->Outlets.empty()) {
        _dropOutFloorY = 0;
        Log::Error("[SummerPinballGameBoard] 출구 판정 영역이 없어 연출 낙하 종료 높이를 정할 수 없다.");
    }

    // Starting from a fresh struct resets the fields not set here, such as StepSeconds, to their
    // defaults.
    _simParams = SummerPinballSimParams{};
    _simParams.Gravity = _gravity;
    _simParams.SubSteps = _subSteps;
    _simParams.CollisionJitterSpeed = _collisionJitterSpeed;
    _simParams.BumperKickSpeed = _bumperKickSpeed;
    _simParams.MaxSteps = _maxSteps;
    _simParams.MaxSpeed = _maxSpeed;
}

// Rows are matched by the index each outlet carries, not by its place in the list. An outlet
// without a row keeps the text it had.
void SummerPinballGameBoard::FillOutletLabels() {
    const auto& table = GameDataContainer::SummerPinballOutletsByIndex();
    if (table.empty()) {
        Log::Error("[SummerPinballGameBoard] 출구 CSV가 로드되지 않았다. 획득량 표기를 채울 수 없다.");
        return;
    }
    for (const auto& outlet : _outlets) {
        if (!outlet) continue;
        if (const SummerPinballOutletData* row = table.Find(outlet->OutletIndex())) {
            outlet->ApplySeasonTokenAmount(row->SeasonTokenAmount);
        } else {
            Log::Error("[SummerPinballGameBoard] 출구 CSV에 OutletIndex {} 행이 없다. 획득량 표기를 채울 수 없다.",
                       outlet->OutletIndex());
        }
    }
}

// Fills the pool once; later layout builds find it filled and leave it alone. If copying stops
// early, the shorter pool is still used, which is why PlaySplash wraps by the pool's real size
// rather than by SplashPoolSize.
void SummerPinballGameBoard::EnsureSplashPool() {
    if (!_splashPrefab || !_splashPool.empty()) return;
    std::vector<Handle<ParticleSystem>> pool;
    for (int i = 0; i < SplashPoolSize; ++i) {
        const auto copy = _splashPrefab->Instantiate(Object());
        if (!copy) break;
        copy->SetActive(true);
        copy->SetLayerRecursively(Object().Layer());
        const auto particles = copy->GetComponent<ParticleSystem>();
        if (!particles) {
            Log::Error(
                "[SummerPinballGameBoard] 물방울 프리팹 루트에 ParticleSystem이 없다. 충돌 연출이 나오지 않는다.");
            return;
        }
        pool.push_back(particles);
    }
    // The member is set only here, so a prefab without particles leaves the pool empty and
    // PlaySplash does nothing.
    _splashPool = std::move(pool);
    _splashCursor = 0;
}

// Where the shooter is at this moment, in board units, with z dropped. Without a shooter it is the
// board's origin.
Vec2 SummerPinballGameBoard::LaunchPoint() const {
    if (!_shooter) return Vec2(0);
    return Vec2(Object().InverseTransformPoint(_shooter->CurrentSpawnPosition()));
}

// Makes the drawn ball as wide as the one that collides: radius 0.288 gives a diameter of 0.576. A
// renderer in another draw mode than Simple takes that as its size; a Simple one is scaled, so a
// sprite 1.2 units wide gets a scale of 0.48.
void SummerPinballGameBoard::SizeBallView(SceneObject& view) const {
    const auto renderer = view.GetComponent<SpriteRenderer>();
    if (!renderer) {
        Log::Error("[SummerPinballGameBoard] 비치볼 뷰에 SpriteRenderer가 없다. 크기를 물리 반지름에 맞출 수 없다.");
        return;
    }
    const float diameter = _ballLogicalRadius * 2;
    if (renderer->DrawMode() != SpriteDrawMode::Simple) {
        renderer->SetSize(Vec2(diameter));
        return;
    }
    const auto size = SummerPinballBoardLayoutBuilder::TryGetLocalSize(renderer.Get());
    if (!size) {
        Log::Error("[SummerPinballGameBoard] 비치볼 스프라이트 크기를 구할 수 없다(스프라이트 미배선이거나 크기가 0).");
        return;
    }
    view.SetLocalScale(Vec3(diameter / size->x, diameter / size->y, 1));
}

// Starts a shot and returns the outlet it will reach before the flight is shown. Shot ids should
// be unique among the balls in play, since lookups by id stop at the first match.
std::optional<int> SummerPinballGameBoard::TrySpawnBall(int shotId) {
    if (!_ballPrefab || !_shooter) {
        Log::Warning("[SummerPinballGameBoard] Ball prefab or shooter not assigned; cannot spawn ball.");
        return std::nullopt;
    }
    if (!_layout) {
        Log::Error("[SummerPinballGameBoard] 충돌 레이아웃이 없다. 발사할 수 없다.");
        return std::nullopt;
    }
    SceneObject& parent = BallParent();
    const Vec2 launch = LaunchPoint();
    const uint32_t seed = _seedSource.NextUInt();

    const auto view = _ballPrefab->Instantiate(parent);
    if (!view) return std::nullopt;
    view->SetActive(true);
    view->SetLayerRecursively(parent.Layer());
    SizeBallView(*view);

    ActiveBall ball;
    ball.State = SummerPinballSimulation::CreateBall(launch.x, launch.y, seed);
    ball.View = view;
    ball.Seed = seed;
    ball.ShotId = shotId;
    ball.ViewRenderer = view->GetComponent<SpriteRenderer>();
    // Inactive children are searched too, so a trail that is switched off in the prefab is still
    // found.
    ball.SparkleParticles = view->GetComponentInChildren<ParticleSystem>(Inactive::Include);
    ball.SpawnRealtime = Time::UnscaledNow();
    // The seed's lowest bit picks the direction of spin: with a base speed of 200, an even seed
    // starts at 200 degrees a second and an odd one at -200.
    ball.SpinSpeedDegrees = (seed & 1u) != 0 ? -_spinBaseSpeedDegrees : _spinBaseSpeedDegrees;
    // The state is passed as a copy, so the ball itself still stands at the launch point when its
    // playback begins.
    const int outlet = PreResolveOutlet(ball.State);
    // Previous and current values start out equal; otherwise the first blended frame would draw
    // the ball on its way from the origin.
    ball.PreviousSpinDegrees = ball.SpinDegrees;
    ball.PreviousPosition = ball.State.Position;
    PlaceView(ball, 1);
    _activeBalls.push_back(std::move(ball));

    _shooter->PlayLaunchEffect();
    if (!_launchSfxKey.empty()) PlaySfx(_launchSfxKey);
    return outlet;
}

// Runs the flight to its end on its own copy. The loop relies on Step resolving the ball at some
// point. Playback repeats this result only while the layout and the parameters stay as they are,
// so neither should change with a ball in flight.
int SummerPinballGameBoard::PreResolveOutlet(SummerPinballBallState ball) const {
    if (!_layout) return -1;
    while (!ball.IsResolved) SummerPinballSimulation::Step(*_layout, _simParams, ball);
    return ball.OutletIndex;
}

void SummerPinballGameBoard::Update() {
    Advance(Time::UnscaledDelta());
}

// Time is saved up and spent in whole steps, which keeps the flight independent of the frame rate.
// With steps of 1/60 second, a 40 ms frame runs two steps and leaves about 6.7 ms, so the views
// are drawn 0.4 of the way between the last two states.
void SummerPinballGameBoard::Advance(float seconds) {
    if (!_layout || _activeBalls.empty()) return;
    // Lifetimes come first, so an expired ball is not stepped again. They may remove the last
    // ball, hence the second check.
    EnforceLifetimes();
    if (_activeBalls.empty()) return;
    const float step = _simParams.StepSeconds;
    _stepAccumulator += seconds;
    int steps = 0;
    while (step > 0 && _stepAccumulator >= step) {
        _stepAccumulator -= step;
        StepAll();
        // At 1/60 second a step, eight steps cover about 133 ms; a frame of half a second plays
        // that much and drops the rest.
        if (++steps == MaxStepsPerFrame) {
            // Behind real time: the flight slows down rather than jumping to catch up.
            _stepAccumulator = 0;
            break;
        }
    }
    // Without a positive step length there is nothing to blend, and the latest state is shown as
    // it is.
    const float alpha = step > 0 ? Clamp01(_stepAccumulator / step) : 1.f;
    for (ActiveBall& ball : _activeBalls) PlaceView(ball, alpha);
}

// Draws the ball between its last two steps. The parent's angle is taken out so that spin is
// measured from the board: with the board at 10 degrees, the parent at 30 and a spin of 45, the
// local angle is 25 and the world angle 55.
void SummerPinballGameBoard::PlaceView(ActiveBall& ball, float alpha) const {
    if (!ball.View) return;
    const Vec2 position = ball.PreviousPosition + (ball.State.Position - ball.PreviousPosition) * alpha;
    ball.View->SetPosition(BoardToWorld(position));
    const float spin = ball.PreviousSpinDegrees + (ball.SpinDegrees - ball.PreviousSpinDegrees) * alpha;
    const SceneObject* parent = ball.View->ParentPointer();
    const float parentAngle = parent ? parent->WorldAngle() : 0;
    ball.View->SetLocalRotation(Object().WorldAngle() - parentAngle + spin);
}

// Going backwards lets the visitor erase the current ball without shifting those still to come.
// Balls appended during the pass wait for the next one. The reference handed to the visitor ends
// as soon as the vector changes.
template <class Visit>
void SummerPinballGameBoard::VisitBallsFromLast(Visit visit) {
    // A listener may add or remove balls; each index is checked again as it comes.
    for (size_t i = _activeBalls.size(); i-- > 0;) {
        if (i >= _activeBalls.size()) continue;
        if (!_activeBalls[i].View) {
            _activeBalls.erase(_activeBalls.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        visit(i, _activeBalls[i]);
    }
}

// The pointer is good only until a ball is added or removed.
SummerPinballGameBoard::ActiveBall* SummerPinballGameBoard::FindBall(int shotId) {
    const auto found = std::ranges::find(_activeBalls, shotId, &ActiveBall::ShotId);
    return found == _activeBalls.end() ? nullptr : &*found;
}

void SummerPinballGameBoard::StepAll() {
    VisitBallsFromLast([this](size_t i, ActiveBall& ball) {
        // Kept before the step, as PlaceView needs both ends of the step to blend between.
        ball.PreviousPosition = ball.State.Position;
        ball.PreviousSpinDegrees = ball.SpinDegrees;
        if (ball.IsDroppingOut) {
            StepDropOut(ball);
            // The step limit ends a fall that does not reach the floor: 90 steps are 1.5 seconds
            // at 1/60 second each.
            const bool gone = ball.State.Position.y < _dropOutFloorY || ball.DropOutSteps >= MaxDropOutSteps;
            if (gone) DestroyBall(i);
            return;
        }
        if (!ball.State.IsResolved) StepFlight(ball);
    });
}

// One simulation step and what follows from it. Spin is updated before any event goes out, while
// the reference is still good; the velocity from before the step is kept to measure how hard the
// ball was struck.
void SummerPinballGameBoard::StepFlight(ActiveBall& ball) {
    const Vec2 velocityBefore = ball.State.Velocity;
    const int collisionsBefore = ball.State.CollisionCount;
    SummerPinballSimulation::Step(*_layout, _simParams, ball.State);
    UpdateSpin(ball, velocityBefore, ball.State.CollisionCount > collisionsBefore);
    // The listeners may spawn or clear balls; the ball is looked up again by its shot afterwards.
    const int shotId = ball.ShotId;
    ReportBumperHits(ball);
    ActiveBall* current = FindBall(shotId);
    if (!current) return;
    GiveCollisionFeedback(*current, velocityBefore);
    if (!current->State.IsResolved) return;
    if (current->State.WasForcedSettle) {
        Log::Warning("[SummerPinballGameBoard] 비치볼 미안착 타임아웃 — 최근접 출구 {}로 강제 안착 (seed={}).",
                     current->State.OutletIndex, current->Seed);
    }
    // The ball is switched to its fall before the event, so listeners find it already landed.
    // Nothing touches it after the event, because a listener may have removed it.
    BeginDropOut(*current);
    OnOutletResolved.Raise(shotId, current->State.OutletIndex);
}

// Catches the reported counts up with the simulated ones: if a bumper's count went from 1 to 3 in
// a step, the event is raised twice. Each ball has counters for bumpers 0 and 1.
void SummerPinballGameBoard::ReportBumperHits(ActiveBall& ball) {
    const int shotId = ball.ShotId;
    for (int bumper = 0; bumper < static_cast<int>(ball.ReportedBumperHits.size()); ++bumper) {
        if (bumper >= BumperCount()) break;
        for (;;) {
            ActiveBall* current = FindBall(shotId);
            if (!current || current->ReportedBumperHits[bumper] >= current->State.GetBumperHits(bumper)) break;
            // Counted before the event, so a listener that leads back here does not report the
            // same touch again.
            ++current->ReportedBumperHits[bumper];
            if (_bumpers[bumper]) _bumpers[bumper]->PlayHitEffect();
            OnBumperHit.Raise(bumper);
        }
    }
}

// Answers at most once per step, however many contacts its substeps made. The change in velocity
// over the whole step stands for the strength of the impact.
void SummerPinballGameBoard::GiveCollisionFeedback(ActiveBall& ball, Vec2 velocityBefore) {
    if (ball.State.CollisionCount <= ball.ReportedCollisions) return;
    ball.ReportedCollisions = ball.State.CollisionCount;
    const Vec2 change = ball.State.Velocity - velocityBefore;
    PlaySplash(ball, std::sqrt(change.x * change.x + change.y * change.y));

    const double now = Time::UnscaledNow();
    // The bumper sound takes precedence and skips the minimum interval. Otherwise the ball sound
    // plays, with an interval shared by all balls: at 0.2 seconds, hits at 1.00 and 1.15 give one
    // sound, and a hit at 1.25 gives another.
    if (ball.State.BumperHits > ball.SoundReportedBumperHits && !_bumperCollisionSfxKey.empty()) {
        PlaySfx(_bumperCollisionSfxKey);
    } else if (!_ballCollisionSfxKey.empty() &&
               (_ballCollisionSfxMinIntervalSeconds <= 0 ||
                now - _lastBallCollisionSfxTime >= _ballCollisionSfxMinIntervalSeconds)) {
        _lastBallCollisionSfxTime = now;
        PlaySfx(_ballCollisionSfxKey);
    }
    // Brought up to date even when no bumper sound is set, so an old hit is not taken for a new
    // one at the next wall contact.
    ball.SoundReportedBumperHits = ball.State.BumperHits;
}

// Takes the pool's effects in turn, so with twelve of them the thirteenth splash uses the first
// again. The cursor moves on even past an effect that is gone.
void SummerPinballGameBoard::PlaySplash(const ActiveBall& ball, float impulse) {
    if (_splashPool.empty() || impulse < _splashMinImpulseSpeed) return;
    const Handle<ParticleSystem> splash = _splashPool[static_cast<size_t>(_splashCursor)];
    _splashCursor = (_splashCursor + 1) % static_cast<int>(_splashPool.size());
    if (!splash) return;
    SceneObject& object = splash->Object();
    object.SetPosition(BoardToWorld(ball.State.LastContactPoint));
    const Vec2 normal = ball.State.LastContactNormal;
    if (normal.x != 0 || normal.y != 0) {
        // The angle that turns the effect's up axis onto the contact normal: (0, 1) gives 0, (1,
        // 0) gives -90 and (-1, 0) gives 90. A zero normal has no direction, so the last rotation
        // is kept.
        object.SetLocalRotation(std::atan2(-normal.x, normal.y) * DegreesPerRadian);
    }
    Color color = Colors::White;
    // The contact names a shape and the shape names the obstacle it was built from. Where either
    // link is out of range or empty, the splash stays white.
    const int shape = ball.State.LastContactShapeIndex;
    if (_layout && shape >= 0 && shape < static_cast<int>(_layout->Shapes.size())) {
        const int source = _layout->Shapes[static_cast<size_t>(shape)].SourceIndex;
        if (source >= 0 && source < static_cast<int>(_obstacles.size()) && _obstacles[static_cast<size_t>(source)]) {
            color = _obstacles[static_cast<size_t>(source)]->SplashColor();
        }
    }
    splash->Settings().StartColors = {color};
    splash->Stop(ParticleStop::Emitting);
    splash->Play();
}

// An impact pulls the spin towards rolling along the surface; after that, in each step, the spin
// eases towards a speed that grows with the ball's velocity.
void SummerPinballGameBoard::UpdateSpin(ActiveBall& ball, Vec2 velocityBefore, bool collided) const {
    const float dt = _simParams.StepSeconds;
    const Vec2 v = ball.State.Velocity;
    if (collided && _ballLogicalRadius > 0) {
        const Vec2 change = v - velocityBefore;
        const float length = std::sqrt(change.x * change.x + change.y * change.y);
        if (length >= MinCollisionImpulseSpeed) {
            const Vec2 u = length <= 1e-5f ? Vec2(0) : change / length;
            // The direction of the velocity change serves as the surface normal, and the speed
            // across it is divided by the radius. For a push straight up and a velocity of (2, 3),
            // radius 0.288 gives about -398 degrees a second; a blend of 0.7 takes a spin of 200
            // to about -219.
            const float rolling = (v.y * u.x - v.x * u.y) / _ballLogicalRadius * DegreesPerRadian;
            ball.SpinSpeedDegrees += (rolling - ball.SpinSpeedDegrees) * Clamp01(_spinCollisionBlend);
        }
    }
    // The exponential form keeps the easing the same per second whatever the step length. A rate
    // of 3 closes about 4.9% of the gap in 1/60 second.
    const float k = Clamp01(1 - std::exp(-std::max(0.f, _spinResponseRate) * dt));
    float target = _spinBaseSpeedDegrees + std::sqrt(v.x * v.x + v.y * v.y) * _spinSpeedPerVelocity;
    // The ball keeps turning the way it already does. With the default settings a speed of 10 aims
    // at 750 degrees a second, and a speed of 17.4 would aim at 1157 but is held to 900.
    if (ball.SpinSpeedDegrees < 0) target = -target;
    target = Clamp(target, -_spinMaxSpeedDegrees, _spinMaxSpeedDegrees);
    ball.SpinSpeedDegrees += (target - ball.SpinSpeedDegrees) * k;
    ball.SpinSpeedDegrees = Clamp(ball.SpinSpeedDegrees, -_spinMaxSpeedDegrees, _spinMaxSpeedDegrees);
    ball.SpinDegrees += dt * ball.SpinSpeedDegrees;
}

void SummerPinballGameBoard::BeginDropOut(ActiveBall& ball) {
    ball.IsDroppingOut = true;
    ball.DropOutSteps = 0;
    ball.DropOutStartY = ball.State.Position.y;
    ball.DropOutStartRealtime = Time::UnscaledNow();
    // Keeps a quarter of the sideways speed and drops any upward part, so (4, 3) becomes (1, 0)
    // and the ball does not bounce back out of the outlet.
    ball.DropOutVelocity =
        Vec2(ball.State.Velocity.x * DropOutHorizontalRetention, std::min(ball.State.Velocity.y, 0.f));
    if (ball.SparkleParticles) ball.SparkleParticles->Stop(ParticleStop::Emitting);
}

// The fall is for show: it moves the ball without the simulation, so nothing is hit and the outlet
// stays settled.
void SummerPinballGameBoard::StepDropOut(ActiveBall& ball) const {
    const float dt = _simParams.StepSeconds;
    ++ball.DropOutSteps;
    ball.DropOutVelocity.y += dt * _gravity;
    ball.State.Position += ball.DropOutVelocity * dt;
    ball.SpinSpeedDegrees -= ball.SpinSpeedDegrees * Clamp01(1 - std::exp(-DropOutSpinDecayRate * dt));
    ball.SpinDegrees += dt * ball.SpinSpeedDegrees;

    // The share of the way from the landing height to the floor. A ball that lands at or below the
    // floor has no way to go and counts as finished at once.
    const float span = ball.DropOutStartY - _dropOutFloorY;
    const float progress = span > Tiny ? Clamp01((ball.DropOutStartY - ball.State.Position.y) / span) : 1.f;
    if (ball.ViewRenderer) {
        // Fully opaque until 60% of the fall, then fading evenly: at 80% the opacity is one half.
        const float alpha = 1 - Clamp01((progress - DropOutFadeStartProgress) / (1 - DropOutFadeStartProgress));
        ball.ViewRenderer->SetColor(ball.ViewRenderer->Color().WithAlpha(alpha));
        // Its glow goes with it, at its own strength.
        for (const auto& glow : ball.ViewRenderer->Object().GetComponentsInChildren<SpriteRenderer>()) {
            if (glow == ball.ViewRenderer) continue;
            // Remembered before the first change, because later steps would read back the faded
            // value and fade it again.
            if (!ball.GlowAlpha) ball.GlowAlpha = glow->Color().A;
            glow->SetColor(glow->Color().WithAlpha(alpha * *ball.GlowAlpha));
        }
    }
}

// Removes balls by real time, which still runs when playback falls behind. A limit of zero or less
// turns that check off. A ball already falling raises no event here, since its landing was
// reported when the fall began.
void SummerPinballGameBoard::EnforceLifetimes() {
    const double now = Time::UnscaledNow();
    VisitBallsFromLast([&](size_t i, ActiveBall& ball) {
        if (ball.IsDroppingOut) {
            if (_dropOutTimeoutSeconds > 0 && now - ball.DropOutStartRealtime >= _dropOutTimeoutSeconds) {
                Log::Warning("[SummerPinballGameBoard] 연출 낙하가 {}초를 넘겨 강제 파괴한다(seed={}).",
                             _dropOutTimeoutSeconds, ball.Seed);
                DestroyBall(i);
            }
            return;
        }
        if (_ballMaxLifetimeSeconds <= 0 || now - ball.SpawnRealtime < _ballMaxLifetimeSeconds) return;
        Log::Warning("[SummerPinballGameBoard] 비치볼 수명 {}초 초과로 강제 파괴한다 (안착={}, 낙하중={}, seed={}).",
                     _ballMaxLifetimeSeconds, ball.State.IsResolved, ball.IsDroppingOut, ball.Seed);
        if (ball.State.IsResolved) return DestroyBall(i);
        // Shot and outlet are copied out because DestroyBall ends the reference. The event comes
        // last, when the list is settled, and is left out if no outlet could be given.
        const int shotId = ball.ShotId;
        ForceSettleNearest(ball);
        const bool settled = ball.State.IsResolved;
        const int outlet = ball.State.OutletIndex;
        DestroyBall(i);
        if (settled) OnOutletResolved.Raise(shotId, outlet);
    });
}

// Picks the outlet whose centre is nearest sideways, ignoring height; on a tie the earlier one
// stays. With centres at -1, 0 and 1, a ball at 0.4 goes to 0. Only the state is marked: the
// caller removes the ball and raises the event.
void SummerPinballGameBoard::ForceSettleNearest(ActiveBall& ball) {
    if (!_layout || _layout->Outlets.empty()) {
        Log::Error("[SummerPinballGameBoard] 출구 판정 영역이 없어 강제 안착할 수 없다. 발사가 소실된다.");
        return;
    }
    const SummerPinballOutletArea* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& area : _layout->Outlets) {
        const float distance = std::abs(area.CenterX() - ball.State.Position.x);
        if (distance < best) {
            best = distance;
            nearest = &area;
        }
    }
    ball.State.IsResolved = true;
    ball.State.WasForcedSettle = true;
    ball.State.OutletIndex = nearest->OutletIndex;
    Log::Warning("[SummerPinballGameBoard] 수명 초과 공을 최근접 출구 {}로 강제 안착했다(seed={}).",
                 ball.State.OutletIndex, ball.Seed);
}

void SummerPinballGameBoard::DestroyBall(size_t index) {
    if (index >= _activeBalls.size()) return;
    // Taken out of the list before any object is touched, so the list no longer holds a ball that
    // is being destroyed.
    ActiveBall ball = std::move(_activeBalls[index]);
    _activeBalls.erase(_activeBalls.begin() + static_cast<std::ptrdiff_t>(index));
    if (ball.SparkleParticles) {
        // The trail fades where it is instead of vanishing with the ball.
        SceneObject& trail = ball.SparkleParticles->Object();
        trail.SetParent(BallParent(), true);
        // Set before the stop, so the freed trail removes itself once its emission has ended.
        ball.SparkleParticles->SetStopAction(ParticleStopAction::Destroy);
        ball.SparkleParticles->Stop(ParticleStop::Emitting);
    }
    // Comes after the trail has moved to its new parent; otherwise the trail would go with the
    // view.
    if (ball.View) ball.View->Destroy();
}

// Drops the balls at once, with no landing events and no trails left to fade.
void SummerPinballGameBoard::ClearBalls() {
    for (ActiveBall& ball : _activeBalls) {
        if (ball.View) ball.View->Destroy();
    }
    _activeBalls.clear();
    _stepAccumulator = 0;
    // Also sweeps up trails that DestroyBall left under the root. Without a root they hang under
    // the board itself, whose children cannot be swept because the splash pool lives there too.
    if (_ballRoot) {
        for (const auto& child : _ballRoot->Children()) {
            if (child) child->Destroy();
        }
    }
}

void SummerPinballGameBoard::SetBumperGauge(int bumperIndex, int filled, int total) {
    if (bumperIndex >= 0 && bumperIndex < BumperCount() && _bumpers[static_cast<size_t>(bumperIndex)]) {
        _bumpers[static_cast<size_t>(bumperIndex)]->SetGauge(filled, total);
    }
}

// The index is a place in the list, while simulated landings carry an outlet's own index. The two
// agree only if the list is wired in index order.
void SummerPinballGameBoard::PlayOutletLandPop(int outletIndex, float punchScale, float duration) {
    if (outletIndex < 0 || outletIndex >= static_cast<int>(_outlets.size())) return;
    const auto& outlet = _outlets[static_cast<size_t>(outletIndex)];
    if (!outlet) return;
    outlet->PlayLandPop(punchScale, duration);
    outlet->PlayLandGlow();
    outlet->PlayLandLabelPop();
}

std::optional<Vec3> SummerPinballGameBoard::TryGetBumperWorldPosition(int bumperIndex) const {
    if (bumperIndex < 0 || bumperIndex >= BumperCount() || !_bumpers[static_cast<size_t>(bumperIndex)]) return {};
    return _bumpers[static_cast<size_t>(bumperIndex)]->Object().Position();
}

std::optional<Vec3> SummerPinballGameBoard::TryGetOutletWorldPosition(int outletIndex) const {
    if (outletIndex < 0 || outletIndex >= static_cast<int>(_outlets.size()) ||
        !_outlets[static_cast<size_t>(outletIndex)]) {
        return {};
    }
    return _outlets[static_cast<size_t>(outletIndex)]->Object().Position();
}

// Joins the bounds of enabled renderers that have a sprite; with none there is no value, rather
// than an empty rectangle at the origin.
std::optional<Rect> SummerPinballGameBoard::TryGetWorldBounds() const {
    std::optional<Rect> bounds;
    for (const auto& renderer : Object().GetComponentsInChildren<SpriteRenderer>()) {
        if (!renderer->IsEnabled() || !renderer->Sprite()) continue;
        const Rect own = renderer->Bounds();
        bounds = bounds ? bounds->Union(own) : own;
    }
    return bounds;
}

std::vector<Handle<SceneObject>> SummerPinballGameBoard::BallViews() const {
    std::vector<Handle<SceneObject>> views;
    for (const ActiveBall& ball : _activeBalls) views.push_back(ball.View);
    return views;
}

// Points into the ball list, so it must not be kept across a spawn or a removal.
const SummerPinballBallState* SummerPinballGameBoard::BallState(int shotId) const {
    const auto found = std::ranges::find(_activeBalls, shotId, &ActiveBall::ShotId);
    return found == _activeBalls.end() ? nullptr : &found->State;
}

}  // namespace qm
