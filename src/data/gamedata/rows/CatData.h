/*
 * Holds what defines a kind of cat: CatData carries its identity, its origin and the pace of its
 * happiness, and contains a CatBehaviorProfile for how it acts in town. Both are plain values in
 * which each field has a default, so a record is usable before anything is filled in.
 */
#pragma once

#include <string>
#include <vector>

#include "core/Enum.h"
#include "data/gamedata/rows/AcquisitionPath.h"
#include "data/types/GameItem.h"

namespace qm {

// IsPaidCat and IsStageCat each test for one of these, so a StrayFeed or Invite cat answers false
// to both.
QM_ENUM(CatAcquisitionSource, Paid, Stage, StrayFeed, Invite);

/// The temperament of a kind of cat: what it likes to do in town, for how long, and how it meets others.
/// No minimum is above its maximum.
struct CatBehaviorProfile {
    float BehaviorWeightIdle = 1;
    float BehaviorWeightSleep = 1;
    float BehaviorWeightGroom = 1;
    float BehaviorWeightKnead = 1;
    float BehaviorWeightMove = 1;

    // These four are whole seconds and cannot hold a fraction, unlike the float durations around
    // them.
    int IdleDurationSec = 3;
    int IdleSleepDurationSec = 60;
    int IdleGroomDurationSec = 30;
    int IdleKneadDurationSec = 20;
    float SleepPreIdleDurationSec = 3;

    float SleepApproachSpeed = 0.7f;
    // By default the fastest walk, 1.4, stays below the slowest run, 2.3. When changing one end of
    // a pair, keep the minimum at or below its maximum.
    float WalkSpeedMin = 1;
    float WalkSpeedMax = 1.4f;
    float RunSpeedMin = 2.3f;
    float RunSpeedMax = 2.9f;
    float MoveFarBiasWeight = 1;

    float MoveHeadWeightUp = 0;
    float MoveHeadWeightDown = 0;
    float MoveHeadWeightNeutral = 1;
    float MoveTailWeightUp = 0.4f;
    float MoveTailWeightWag = 1;
    float MoveTailWeightDown = 0.2f;
    float MoveOverlayMinDurationSec = 0.8f;
    float MoveOverlayMaxDurationSec = 2;

    float SitHeadWeightUp = 0;
    float SitHeadWeightDown = 0;
    float SitHeadWeightRub = 0;
    float SitHeadWeightNeutral = 1;
    float SitTailWeightUp = 0.3f;
    float SitTailWeightWag = 1;
    float SitTailWeightDown = 0.3f;
    float SitOverlayMinDurationSec = 1;
    float SitOverlayMaxDurationSec = 2.5f;

    float TargetBiasObject = 1;
    float TargetBiasSocial = 1;
    float TargetBiasNature = 1;
    float TargetBiasPlayAction = 1;
    float InteractionStartWeight = 1;

    float ApproachCautionChancePercent = 0;
    float ApproachCautionSec = 0;
    float SniffDurationSec = 0;
    float StartleTransitionBias = 1;
    float ReactionRandomness = 1;

    float InterruptedDurationMinSec = 0.8f;
    float InterruptedDurationMaxSec = 1.2f;

    float SocialExecuteDurationSec = 2;
    float SocialWeightPawTapFront1Shot = 1;
    float SocialWeightPawHit1Shot = 1;
    float SocialWeightHiss1Shot = 1;
    float SocialWeightHeadRubLoop = 0.2f;
    float SocialWeightJumpSurprised1Shot = 0.1f;

    // The same five reactions as the social weights above, with another balance: the surprised
    // jump has 1 here against 0.1 there, and the paw tap 0.4 against 1.
    float InterruptedWeightPawTapFront1Shot = 0.4f;
    float InterruptedWeightPawHit1Shot = 0.2f;
    float InterruptedWeightHiss1Shot = 1;
    float InterruptedWeightHeadRubLoop = 0.1f;
    float InterruptedWeightJumpSurprised1Shot = 1;
};

/// A kind of cat.
struct CatData {
    int Index = 0;
    std::string Name{};
    std::string Description{};
    std::string IconPath{};
    std::string PrefabPath{};
    CatAcquisitionSource AcquisitionSource = CatAcquisitionSource::Stage;
    // The ways listed for the player. The two tests below go by AcquisitionSource alone and ignore
    // this list.
    std::vector<AcquisitionPath> AcquisitionPaths{};
    FlowerColor PreferredFlowerColor = FlowerColor::Red;
    CatBehaviorProfile BehaviorProfile{};
    int HappinessBaseline = 50;
    // At 1800, a cat 10 points below its baseline needs 18000 seconds, or five hours, to get back
    // to it.
    float HappinessGainInterval = 1800;   ///< Seconds for each point regained below the baseline.
    float HappinessDrainInterval = 1800;  ///< Seconds for each point lost above it.
    float HappinessOfflineIntervalMultiplier = 1;

    bool IsPaidCat() const { return AcquisitionSource == CatAcquisitionSource::Paid; }
    bool IsStageCat() const { return AcquisitionSource == CatAcquisitionSource::Stage; }
};

}  // namespace qm
