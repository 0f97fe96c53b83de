#pragma once

#include "core/Math.h"

union SDL_Event;

namespace qm {

/// Feeds one window event to `Input`; events of other kinds are ignored. `windowSize` is in the units of mouse
/// events and `screenSize` in pixels: they differ on dense displays.
void FeedSdlEvent(const SDL_Event& event, Vec2 windowSize, Vec2 screenSize);

/// Turns the keyboard and the input method on or off to follow `Input::TypingArea()`. Call it once a frame.
void SyncSdlTextInput(Vec2 windowSize, Vec2 screenSize);

}  // namespace qm
