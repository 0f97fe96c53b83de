#pragma once

#include <optional>

#include "core/Math.h"

union SDL_Event;

namespace qm {

/// Asks SDL to report the pointer as a phone reports fingers. Call it before the window's events are read. Under a
/// window manager that raises a window on a click, SDL would drop that click, press and release both, so the player's
/// first tap on a window that was behind another one would do nothing.
void StartSdlInput();

/// Feeds one window event to `Input`; events of other kinds are ignored. `windowSize` is in the units of mouse
/// events and `screenSize` in pixels: they differ on dense displays. `pressedAt`, on the unscaled clock, is when a
/// finger or button that this event brings down came down, as near as the window loop can tell.
void FeedSdlEvent(const SDL_Event& event, Vec2 windowSize, Vec2 screenSize, std::optional<double> pressedAt = {});

/// Turns the keyboard and the input method on or off to follow `Input::TypingArea()`, and keeps the input
/// method's box beside the field. Call it once a frame; `shownArea` is where that box was last put, in window units.
void SyncSdlTextInput(Vec2 windowSize, Vec2 screenSize, std::optional<Rect>& shownArea);

}  // namespace qm
