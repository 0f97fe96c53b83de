/*
 * Names the skeleton tracks and the animation clips in one place, so that the preview and the
 * level cat ask for them by the same strings.
 */
#pragma once

#include <string_view>

/// The clips that the cats on the board play.
namespace qm::LevelCatAnimations {

// Body and face play on separate tracks, so a new body clip leaves the running face clip alone.
inline constexpr int BodyTrack = 0;
inline constexpr int FaceTrack = 2;

// The strings must match the skeleton's clip names exactly. "behavior@" clips go on the body track
// and "face@" clips on the face track; those ending in "1shot" are played without looping.
inline constexpr std::string_view AnimSitLoop = "behavior@sit_loop";
inline constexpr std::string_view AnimStandLoop = "behavior@stand_loop";
inline constexpr std::string_view AnimLoafLoop = "behavior@loaf_loop";
inline constexpr std::string_view AnimGroomPawLoop = "behavior@groom_paw_loop";
inline constexpr std::string_view AnimBellyUpLoop = "behavior@belly_up_loop";
inline constexpr std::string_view AnimKneadLoop = "behavior@knead_loop";
inline constexpr std::string_view AnimWalkFrontLoop = "behavior@walk_front_loop";
inline constexpr std::string_view AnimWalkBackLoop = "behavior@walk_back_loop";
inline constexpr std::string_view AnimRunFrontLoop = "behavior@run_front_loop";
inline constexpr std::string_view AnimRunBackLoop = "behavior@run_back_loop";
inline constexpr std::string_view AnimStretch = "behavior@stretch_frontpaws_1shot";
inline constexpr std::string_view AnimPawHit = "behavior@paw_hit_1shot";
inline constexpr std::string_view AnimSurprised = "behavior@jump_surprised_1shot";
inline constexpr std::string_view AnimStruggle = "behavior@struggle_loop";
inline constexpr std::string_view AnimFaceEyesClosed = "face@eyes_closed_loop";
inline constexpr std::string_view AnimFaceBlink = "face@blink_loop";

}  // namespace qm::LevelCatAnimations
