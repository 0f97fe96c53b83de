#pragma once

#include <cstdint>

#include "events/pinball/SummerPinballBoardLayout.h"
#include "logic/random/DeterministicRandom.h"

namespace qm {

/// Speeds are in board units a second. A sub-step at `MaxSpeed` must stay shorter than the thinnest wall.
struct SummerPinballSimParams {
    static constexpr int ReferencePixelsPerWorldUnit = 31;

    float Gravity = -18.58f;
    float StepSeconds = 1.f / 60;
    int SubSteps = 8;
    /// The most that a bounce adds sideways, so that one launch point has many endings.
    float CollisionJitterSpeed = 0.677f;
    /// The least speed at which a ball leaves a bumper.
    float BumperKickSpeed = 0;
    /// A slower approach rolls instead of bouncing.
    float RestingContactSpeed = 1;
    float StuckSpeedThreshold = 0.25f;
    int NudgeAfterStuckSteps = 10;
    float NudgeSpeed = 0.3f;
    /// After so many the ball is given the nearest outlet.
    int MaxSteps = 900;
    float MaxSpeed = 17.4f;
};

struct SummerPinballBallState {
    int GetBumperHits(int bumperIndex) const {
        return bumperIndex == 0 ? BumperHits0 : bumperIndex == 1 ? BumperHits1 : 0;
    }

    Vec2 Position;
    Vec2 Velocity;
    DeterministicRandom Random;
    int Steps = 0;
    int BumperHits = 0;
    /// Bounces, without resting contacts.
    int CollisionCount = 0;
    Vec2 LastContactPoint;
    Vec2 LastContactNormal;
    int LastContactShapeIndex = -1;
    int BumperHits0 = 0;
    int BumperHits1 = 0;
    int StuckSteps = 0;
    int NudgeCount = 0;
    bool IsResolved = false;
    int OutletIndex = -1;
    bool WasForcedSettle = false;
};

/// Moves one ball over a board in fixed steps, the same to the last bit every time: a shot is run to its end as it is
/// fired, and then again, slowly, for the player. The order of the arithmetic is therefore part of the result.
namespace SummerPinballSimulation {

inline constexpr float NudgeTangentRatio = 0.5f;

SummerPinballBallState CreateBall(float launchX, float launchY, uint32_t seed);
void Step(const SummerPinballBoardLayout& layout, const SummerPinballSimParams& parameters,
          SummerPinballBallState& ball);
SummerPinballBallState SimulateToCompletion(const SummerPinballBoardLayout& layout,
                                            const SummerPinballSimParams& parameters, float launchX, float launchY,
                                            uint32_t seed);

}  // namespace SummerPinballSimulation
}  // namespace qm
