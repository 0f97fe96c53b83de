/*
 * Gathers what the sources feed between frames and turns it into one unchanging set of touches per
 * frame. `InputFeed` alters the fingers and the `Fed` events; `BeginFrame` then makes `Fed`
 * current and has `Advance` take each finger one step on into `Touches`, which the getters of
 * `Input` read. A tap that starts and ends between two frames is thereby still seen as Began and,
 * in a later frame, as Ended.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "core/ProcessState.h"
#include "engine/Engine.h"
#include "engine/Time.h"

namespace qm {
namespace {

/// A finger as the device reports it, which can be ahead of what the game has been shown.
struct Finger {
    int Id = 0;
    Vec2 Position{};
    // Where the game last saw the finger; the next `Delta` is measured from here.
    Vec2 ShownPosition{};
    bool IsShown = false;
    // Set once the finger has lifted or been canceled. The finger stays listed until a touch with
    // this phase has been shown.
    std::optional<TouchPhase> Ending{};
    // May be empty until the finger is first shown; `Advance` fills it then and relies on it
    // afterwards.
    std::optional<double> PressedAt{};
};

struct FrameEvents {
    float Wheel = 0;
    bool Back = false;
    std::vector<TextEdit> Edits;
};

struct InputState {
    std::vector<Finger> Fingers;
    // Sources add to `Fed` while the frame reads `Current`, so the consuming calls cannot lose an
    // event meant for the next frame.
    FrameEvents Fed;
    FrameEvents Current;
    std::vector<Touch> Touches;
    Vec2 LastPosition{};
    std::optional<double> LastPressTime;
    std::optional<Rect> TypingArea;
};

ProcessState<InputState> state;

// Skips fingers that are ending, so that with two quick taps under one id a move or release
// reaches the newer. The pointer holds only until `Fingers` next grows or shrinks.
Finger* FindHeldFinger(int id) {
    const auto found =
        std::ranges::find_if(state->Fingers, [id](const Finger& finger) { return finger.Id == id && !finger.Ending; });
    return found == state->Fingers.end() ? nullptr : &*found;
}

Touch Advance(Finger& finger) {
    if (!std::exchange(finger.IsShown, true)) {
        // A moment is never later than the frame that reads it, whatever the source's clock says.
        const double now = Time::UnscaledNow();
        // Read in a frame at 10.0, a press at 9.7 keeps 9.7, while one at 10.2 or with no moment
        // gets 10.0.
        finger.PressedAt = std::min(finger.PressedAt.value_or(now), now);
        Log::Debug("[Input] Finger {} down at {:.0f}, at {:.3f} s ({:.3f} s before the frame that reads it)", finger.Id,
                   finger.ShownPosition, *finger.PressedAt, now - *finger.PressedAt);
        return {finger.Id, TouchPhase::Began, finger.ShownPosition, {}, *finger.PressedAt};
    }

    // The first showing used the place of the press, so movement before it comes out here: pressed
    // at x 100 and moved to 130 before the first frame, a finger is Began at 100, then Moved by
    // 30.
    const Vec2 delta = finger.Position - std::exchange(finger.ShownPosition, finger.Position);
    const TouchPhase held = delta == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    return {finger.Id, finger.Ending.value_or(held), finger.Position, delta, *finger.PressedAt};
}

}  // namespace

// Before anything else of the frame reads input.
QM_FRAME_SYSTEM(Input, InputFeed::BeginFrame, -1000);

std::span<const Touch> Input::Touches() {
    return state->Touches;
}

int Input::TouchCount() {
    return static_cast<int>(state->Touches.size());
}

bool Input::AnyTouchBegan() {
    return std::ranges::find(state->Touches, TouchPhase::Began, &Touch::Phase) != state->Touches.end();
}

std::optional<double> Input::LastPressTime() {
    return state->LastPressTime;
}

Vec2 Input::PointerPosition() {
    return state->Touches.empty() ? state->LastPosition : state->Touches.front().Position;
}

float Input::Wheel() {
    return state->Current.Wheel;
}

void Input::ConsumeWheel() {
    state->Current.Wheel = 0;
}

bool Input::BackPressed() {
    return state->Current.Back;
}

void Input::ConsumeBack() {
    state->Current.Back = false;
}

std::span<const TextEdit> Input::TextEdits() {
    return state->Current.Edits;
}

std::optional<Rect> Input::TypingArea() {
    return state->TypingArea;
}

void Input::SetTypingArea(std::optional<Rect> area) {
    state->TypingArea = area;
}

void InputFeed::Press(Vec2 position, int fingerId, std::optional<double> moment) {
    // A release can get lost, as when the button comes up over another window.
    if (Finger* stale = FindHeldFinger(fingerId)) stale->Ending = TouchPhase::Canceled;
    state->Fingers.push_back({.Id = fingerId, .Position = position, .ShownPosition = position, .PressedAt = moment});
    state->LastPosition = position;
}

void InputFeed::Move(Vec2 position, int fingerId) {
    if (Finger* finger = FindHeldFinger(fingerId)) finger->Position = position;
    // Also without a held finger, as a mouse moves with no button down and `PointerPosition`
    // follows it.
    state->LastPosition = position;
}

void InputFeed::Release(int fingerId) {
    if (Finger* finger = FindHeldFinger(fingerId)) finger->Ending = TouchPhase::Ended;
}

void InputFeed::CancelTouches() {
    // A finger already lifted keeps its Ended, so a finished tap still counts.
    for (Finger& finger : state->Fingers) finger.Ending = finger.Ending.value_or(TouchPhase::Canceled);
}

void InputFeed::Wheel(Vec2 position, float notches) {
    state->LastPosition = position;
    state->Fed.Wheel += notches;
}

void InputFeed::Back() {
    state->Fed.Back = true;
}

void InputFeed::Type(std::string text) {
    Edit({TextEdit::Action::Insert, std::move(text)});
}

void InputFeed::Edit(TextEdit edit) {
    state->Fed.Edits.push_back(std::move(edit));
}

void InputFeed::BeginFrame() {
    state->Current = std::exchange(state->Fed, {});

    std::vector<Touch>& touches = state->Touches;
    touches.clear();
    for (auto finger = state->Fingers.begin(); finger != state->Fingers.end();) {
        // The second tap of a very quick double tap waits until the first has been seen to end.
        const bool mustWait = std::ranges::find(touches, finger->Id, &Touch::FingerId) != touches.end();
        if (!mustWait) touches.push_back(Advance(*finger));
        // Two taps of finger 0 fed at once: the first is Began, then Ended and erased, and since
        // that frame's touches still hold id 0, the second is Began only in the third frame.
        finger = mustWait || touches.back().IsDown() ? finger + 1 : state->Fingers.erase(finger);
    }
    for (const Touch& touch : touches) {
        // The later moment wins, as a source may report a press older than one already noted.
        if (touch.Phase == TouchPhase::Began)
            state->LastPressTime = std::max(state->LastPressTime.value_or(touch.PressedAt), touch.PressedAt);
    }
}

}  // namespace qm
