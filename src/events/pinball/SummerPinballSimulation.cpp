/*
 * Runs one ball over a board until it enters an outlet or its steps run out. Each sub-step applies
 * gravity and the speed limit, moves the ball, resolves every shape in layout order and then looks
 * for an outlet; stuck balls and the step limit are handled once per full step. All changing
 * state, the random generator included, lives in the ball. Reordering the shapes, the arithmetic
 * or the random draws therefore changes where a given seed ends.
 */
#include "events/pinball/SummerPinballSimulation.h"

#include "core/Log.h"

namespace qm::SummerPinballSimulation {
namespace {

using Ball = SummerPinballBallState;
using Layout = SummerPinballBoardLayout;
using Parameters = SummerPinballSimParams;

float Length(Vec2 vector) {
    return std::sqrt(SqrLength(vector));
}

void ClampSpeed(Ball& ball, float maxSpeed) {
    // Scales both components, so the direction stays: (6, 8) has speed 10 and becomes (3, 4) under
    // a limit of 5.
    const float speed = Length(ball.Velocity);
    if (speed > maxSpeed && speed > 0) ball.Velocity *= maxSpeed / speed;
}

bool IsOutOfReach(const SummerPinballShape& shape, Vec2 position, float ballRadius) {
    // Compares two circles, with the cheaper height test first. A ball of radius 0.5 and a bound
    // of 1 reach 1.5, so a ball 1.6 away is skipped.
    const float reach = ballRadius + shape.BoundingRadius;
    return shape.BoundingRadius > 0 &&
           (std::abs(position.y - shape.Center.y) > reach || SqrLength(position - shape.Center) > reach * reach);
}

/// For a ball whose centre lies on the very surface.
Vec2 AwayFromCenter(const SummerPinballShape& shape, Vec2 position) {
    const Vec2 offset = position - shape.Center;
    // A ball on the centre itself has no direction to leave by, so it goes straight up.
    if (SqrLength(offset) <= SummerPinballNoLength) return {0, 1};
    return Length(offset) > 1e-5f ? offset / Length(offset) : Vec2(0);
}

void HitBumper(const SummerPinballShape& bumper, const Parameters& parameters, Ball& ball) {
    // Relies on the bounce having already set the velocity and the contact normal. Only the
    // shortfall is added: leaving at 3 with a kick of 5 gains 2 along the normal, while leaving at
    // 7 gains nothing.
    const float outward = glm::dot(ball.Velocity, ball.LastContactNormal);
    if (parameters.BumperKickSpeed > 0 && outward < parameters.BumperKickSpeed) {
        ball.Velocity += ball.LastContactNormal * (parameters.BumperKickSpeed - outward);
    }
    ++ball.BumperHits;
    switch (bumper.BumperIndex) {
        case 0: ++ball.BumperHits0; break;
        case 1: ++ball.BumperHits1; break;
        default:
            Log::Error(
                "[SummerPinballSimulation] 범퍼 형상의 BumperIndex가 {0}다. "
                "보드 _bumpers 배열에 등록되지 않은 범퍼가 있으면 히트가 어느 게이지에도 반영되지 않는다.",
                bumper.BumperIndex);
    }
}

void ResolveShapeCollision(const Layout& layout, int shapeIndex, const Parameters& parameters, Ball& ball) {
    const SummerPinballShape& shape = layout.Shapes[shapeIndex];
    const float radius = layout.BallRadius;
    if (IsOutOfReach(shape, ball.Position, radius)) return;
    const Vec2 offset = ball.Position - layout.ClosestPointOnShape(shape, ball.Position);
    if (SqrLength(offset) >= radius * radius) return;

    const float distance = SqrLength(offset) > SummerPinballNoLength ? Length(offset) : 0;
    const Vec2 normal = distance > 0 ? offset / distance : AwayFromCenter(shape, ball.Position);
    // The overlap is removed even when the ball is already moving away; only the bounce below is
    // skipped then, since reflecting it would send it back into the surface.
    ball.Position += normal * (radius - distance);
    const float normalSpeed = glm::dot(normal, ball.Velocity);
    if (normalSpeed >= 0) return;

    ball.LastContactShapeIndex = shapeIndex;
    ball.LastContactPoint = ball.Position - normal * radius;
    ball.LastContactNormal = normal;
    // A bumper never counts as resting, so even the slowest touch of one is a hit.
    const bool isResting = !shape.IsBumper && parameters.RestingContactSpeed > -normalSpeed;
    const Vec2 approach = normal * normalSpeed;
    // With normal (0, 1), velocity (2, -4), full retention and restitution 0.45, the approach is
    // (0, -4) and the result (2, 1.8). A resting contact would give (2, 0).
    ball.Velocity =
        (ball.Velocity - approach) * shape.TangentRetention - approach * (isResting ? 0 : shape.Restitution);
    // Leaves before the random draw, so rolling along a surface does not advance the generator.
    if (isResting) return;

    ++ball.CollisionCount;
    if (parameters.CollisionJitterSpeed > 0)
        ball.Velocity.x += ball.Random.NextSigned() * parameters.CollisionJitterSpeed;
    if (shape.IsBumper) HitBumper(shape, parameters, ball);
}

bool TryResolveOutlet(const Layout& layout, Ball& ball) {
    // Where areas overlap, the first in layout order wins.
    const auto outlet =
        std::ranges::find_if(layout.Outlets, [&](const auto& area) { return area.Contains(ball.Position); });
    if (outlet == layout.Outlets.end()) return false;
    ball.OutletIndex = outlet->OutletIndex;
    return ball.IsResolved = true;
}

void ForceSettleToNearestOutlet(const Layout& layout, Ball& ball) {
    const auto distance = [&](const SummerPinballOutletArea& area) {
        return std::abs(area.CenterX() - ball.Position.x);
    };
    // Only the horizontal distance counts, and a tie goes to the earlier outlet. The layout holds
    // at least one, as its constructor demands.
    ball.OutletIndex = std::ranges::min_element(layout.Outlets, {}, distance)->OutletIndex;
    ball.IsResolved = ball.WasForcedSettle = true;
}

/// Pushes a ball that has come to rest off what it lies on, to the left and to the right in turn.
void Nudge(const Parameters& parameters, Ball& ball) {
    const float side = ball.NudgeCount++ % 2 == 0 ? 1 : -1;
    // On a floor with normal (0, 1) the first push is (-0.5, 1) times NudgeSpeed. Before any
    // contact the normal is zero and the push is purely sideways.
    const Vec2 normal = ball.LastContactNormal;
    const Vec2 push =
        SqrLength(normal) > 1e-6f ? normal + Vec2(-normal.y, normal.x) * side * NudgeTangentRatio : Vec2(side, 0);
    ball.Velocity += push * parameters.NudgeSpeed;
    ball.StuckSteps = 0;
}

}  // namespace

Ball CreateBall(float launchX, float launchY, uint32_t seed) {
    return {.Position = {launchX, launchY}, .Random = DeterministicRandom(seed)};
}

void Step(const Layout& layout, const Parameters& parameters, Ball& ball) {
    if (ball.IsResolved) return;
    const int subSteps = std::max(1, parameters.SubSteps);
    const float duration = parameters.StepSeconds / static_cast<float>(subSteps);
    for (int i = 0; i < subSteps; ++i) {
        ball.Velocity.y += duration * parameters.Gravity;
        ClampSpeed(ball, parameters.MaxSpeed);
        ball.Position += ball.Velocity * duration;
        for (int shape = 0; shape < std::ssize(layout.Shapes); ++shape)
            ResolveShapeCollision(layout, shape, parameters, ball);
        // Ends the step at once, so the step in which the ball lands is not added to Steps.
        if (TryResolveOutlet(layout, ball)) return;
    }
    // Counts slow steps in a row; one faster step starts it again.
    ball.StuckSteps = Length(ball.Velocity) < parameters.StuckSpeedThreshold ? ball.StuckSteps + 1 : 0;
    if (ball.StuckSteps >= parameters.NudgeAfterStuckSteps) Nudge(parameters, ball);
    // This limit ensures that SimulateToCompletion's loop ends. By default it is 900 steps of 1/60
    // second, or 15 seconds of play.
    if (++ball.Steps >= parameters.MaxSteps) ForceSettleToNearestOutlet(layout, ball);
}

Ball SimulateToCompletion(const Layout& layout, const Parameters& parameters, float launchX, float launchY,
                          uint32_t seed) {
    Ball ball = CreateBall(launchX, launchY, seed);
    while (!ball.IsResolved) Step(layout, parameters, ball);
    return ball;
}

}  // namespace qm::SummerPinballSimulation
