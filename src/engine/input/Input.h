#pragma once

#include <optional>
#include <span>
#include <string>

#include "core/Math.h"

namespace qm {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger during one frame. Positions are screen pixels from the bottom-left corner.
struct Touch {
    int FingerId = 0;
    TouchPhase Phase = TouchPhase::Began;
    Vec2 Position{};
    /// How far the finger has moved since the frame before.
    Vec2 Delta{};
    /// When the finger came down, on the unscaled clock: the earliest moment that the device lets us say it can have,
    /// which a slow frame may have read long after; the time of the frame that first showed it where the device gave
    /// no moment.
    double PressedAt = 0;

    bool IsDown() const { return Phase != TouchPhase::Ended && Phase != TouchPhase::Canceled; }
};

/// One thing that the keyboard or the input method did to the text being edited.
struct TextEdit {
    enum class Action { Insert, Compose, Backspace, Delete, Left, Right, Home, End, Submit };

    Action Kind = Action::Insert;
    /// What was typed or pasted, or the whole unfinished composition.
    std::string Text{};
};

/// What the player is doing in this frame. The mouse is one more finger, so game code reads touches only.
class Input {
public:
    static constexpr int MouseFingerId = -1;

    /// Oldest first. A finger shows as Began for one frame and as Ended or Canceled in a later one, however quick the
    /// tap was.
    static std::span<const Touch> Touches();
    static int TouchCount();
    static bool AnyTouchBegan();
    /// When a finger last came down, on the unscaled clock (its `PressedAt`); none before the first.
    static std::optional<double> LastPressTime();
    /// The first finger, or else where the last one or the mouse was seen.
    static Vec2 PointerPosition();

    /// Wheel notches at PointerPosition(), the desktop's pinch: positive zooms in. Zero once a scroll view took them.
    static float Wheel();
    static void ConsumeWheel();

    static bool BackPressed();
    /// Keeps this frame's back press from whoever asks later.
    static void ConsumeBack();

    static std::span<const TextEdit> TextEdits();
    /// The screen rectangle being typed into, if any. While there is one, the keyboard and input method are on.
    static std::optional<Rect> TypingArea();
    static void SetTypingArea(std::optional<Rect> area);
};

/// Where input comes from: the window, the play driver or a test. What is fed shows in `Input` from the next frame.
class InputFeed {
public:
    /// `moment`, on the unscaled clock, is when the finger came down, where the source can tell; without one the press
    /// counts from the frame that shows it.
    static void Press(Vec2 position, int fingerId = 0, std::optional<double> moment = std::nullopt);
    static void Move(Vec2 position, int fingerId = 0);
    static void Release(int fingerId = 0);
    /// Ends every touch without a tap, as when the game goes to the background.
    static void CancelTouches();
    static void Wheel(Vec2 position, float notches);
    static void Back();
    static void Type(std::string text);
    static void Edit(TextEdit edit);

    /// Turns what was fed into the new frame's state. The frame loop calls it first of all.
    static void BeginFrame();
};

}  // namespace qm
