#pragma once

/// The numbers that a cat's state machine and its animation agree on.
namespace qm::CatFsmRules {

inline constexpr int RecentTargetBlockCount = 3;
/// At these speeds the walk and the run, played as they are, keep their paws on the ground.
inline constexpr float WalkSpeed = 1.2f;
inline constexpr float RunSpeed = 2.6f;
inline constexpr float WalkRunSpeedThreshold = 1.8f;
inline constexpr float StretchDurationSeconds = 1;
inline constexpr float SurprisedDurationSeconds = 0.8f;

}  // namespace qm::CatFsmRules
