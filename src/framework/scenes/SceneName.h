/*
 * Names the game's scenes as compile-time constants, so that a misspelt identifier fails to build
 * instead of failing at a lookup. Scenes are looked up by these strings, so a value must match the
 * scene's own name.
 */
#pragma once

/// The scenes of the game. The engine starts with `Boot`.
namespace qm::SceneName {

inline constexpr const char* Boot = "Boot";
inline constexpr const char* Splash = "Splash";
inline constexpr const char* Manager = "Manager";
inline constexpr const char* Main = "Main";
inline constexpr const char* Town = "Town";
inline constexpr const char* TownSim = "TownSim";
inline constexpr const char* Arrow = "Arrow";
inline constexpr const char* Preview = "Preview";
inline constexpr const char* WinStreak = "WinStreak";
inline constexpr const char* LiveOpsEvent1 = "LiveOpsEvent1";
inline constexpr const char* LiveOpsEvent5 = "LiveOpsEvent5";
inline constexpr const char* TileObjectThemePreview = "TileObjectThemePreview";

}  // namespace qm::SceneName
