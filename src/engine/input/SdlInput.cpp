/*
 * Turns SDL's events into `InputFeed` calls and keeps SDL's text input in step with the typing
 * area. `FeedSdlEvent` sends each event to the helper for its kind or feeds it directly, with
 * positions brought to screen pixels on the way. `SyncSdlTextInput` works the other way, from
 * `Input` to SDL, and notes in the caller's `shownArea` what SDL was last told.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>
#include <limits>
#include <optional>

#include "engine/input/Input.h"

namespace qm {
namespace {

using Action = TextEdit::Action;

/// From fractions of the window, y down, to screen pixels, y up.
Vec2 ToScreen(Vec2 fraction, Vec2 screenSize) {
    // On a screen of 1000 by 2000, the fraction (0.25, 0.1) becomes (250, 1800).
    return Vec2(fraction.x, 1 - fraction.y) * screenSize;
}

std::optional<Action> EditActionOf(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE: return Action::Backspace;
        case SDLK_DELETE: return Action::Delete;
        case SDLK_LEFT: return Action::Left;
        case SDLK_RIGHT: return Action::Right;
        case SDLK_HOME: return Action::Home;
        case SDLK_END: return Action::End;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Action::Submit;
        default: return std::nullopt;
    }
}

void FeedClipboard() {
    char* text = SDL_GetClipboardText();
    if (text) InputFeed::Type(text);
    // SDL hands over a copy that the caller must free; `SDL_free` accepts null.
    SDL_free(text);
}

void FeedKey(const SDL_KeyboardEvent& event) {
    const SDL_Keycode key = event.keysym.sym;
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        // Holding the key down is one back press. Editing keys do let repeats through, so a held
        // Backspace goes on deleting.
        if (!event.repeat) InputFeed::Back();
    } else if (key == SDLK_v && (event.keysym.mod & (KMOD_CTRL | KMOD_GUI))) {
        if (Input::TypingArea()) FeedClipboard();
    } else if (const auto action = EditActionOf(key)) {
        InputFeed::Edit({*action});
    }
}

void FeedFinger(const SDL_TouchFingerEvent& event, Vec2 screenSize, std::optional<double> pressedAt) {
    // SDL can also report the mouse as a touch, and a touch as the mouse. Each double is dropped,
    // here and in `FeedMouseButton`, or one press would make two fingers.
    if (event.touchId == SDL_MOUSE_TOUCHID) return;
    // SDL's id has 64 bits. The mask keeps the low 31, so the result is never negative and cannot
    // meet `MouseFingerId`.
    const int id = static_cast<int>(event.fingerId & std::numeric_limits<int>::max());
    const Vec2 position = ToScreen({event.x, event.y}, screenSize);
    if (event.type == SDL_FINGERDOWN) return InputFeed::Press(position, id, pressedAt);
    // The move goes before the release, because a released finger is no longer found and would
    // miss its last position.
    InputFeed::Move(position, id);
    if (event.type == SDL_FINGERUP) InputFeed::Release(id);
}

void FeedMouseButton(const SDL_MouseButtonEvent& event, Vec2 position, std::optional<double> pressedAt) {
    if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT) return;
    if (event.type == SDL_MOUSEBUTTONDOWN) return InputFeed::Press(position, Input::MouseFingerId, pressedAt);
    InputFeed::Move(position, Input::MouseFingerId);
    InputFeed::Release(Input::MouseFingerId);
}

}  // namespace

void StartSdlInput() {
    // Lets the click that brings the window to the front count as a press too.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

void FeedSdlEvent(const SDL_Event& event, Vec2 windowSize, Vec2 screenSize, std::optional<double> pressedAt) {
    // The mouse comes in window units, which can be coarser than screen pixels: at x 125 in a
    // window 500 wide it lands on 250 of 1000. The floor of 1 avoids dividing by zero for a window
    // without size.
    const auto mouseAt = [&](int x, int y) { return ToScreen(Vec2(x, y) / glm::max(windowSize, 1.f), screenSize); };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            FeedMouseButton(event.button, mouseAt(event.button.x, event.button.y), pressedAt);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            InputFeed::Move(mouseAt(event.motion.x, event.motion.y), Input::MouseFingerId);
            break;
        case SDL_MOUSEWHEEL:
            InputFeed::Wheel(mouseAt(event.wheel.mouseX, event.wheel.mouseY), event.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: FeedFinger(event.tfinger, screenSize, pressedAt); break;
        case SDL_KEYDOWN: FeedKey(event.key); break;
        case SDL_TEXTINPUT: InputFeed::Type(event.text.text); break;
        case SDL_TEXTEDITING: InputFeed::Edit({Action::Compose, event.edit.text}); break;
        case SDL_WINDOWEVENT:
            // A release may go to another window once focus is lost, which would leave the finger
            // down.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) InputFeed::CancelTouches();
            break;
        default: break;
    }
}

void SyncSdlTextInput(Vec2 windowSize, Vec2 screenSize, std::optional<Rect>& shownArea) {
    const std::optional<Rect> area = Input::TypingArea();
    if (!area) {
        if (SDL_IsTextInputActive()) SDL_StopTextInput();
        // Forgotten, so that the next typing area is told to SDL even if it is the same one.
        shownArea.reset();
        return;
    }

    const Vec2 scale = windowSize / glm::max(screenSize, 1.f);
    // SDL counts down from the top, so the area's upper edge gives the corner. With a screen 2000
    // high, a scale of 0.5 and an upper edge at 1600, the corner's y is 200.
    const Vec2 topLeft = Vec2(area->Min.x, screenSize.y - area->Max.y) * scale;
    const Rect inWindow{topLeft, topLeft + area->Size() * scale};
    // Called again with an unchanged area, this tells SDL nothing new.
    if (inWindow != shownArea) {
        const Vec2Int corner(inWindow.Min);
        const Vec2Int size(inWindow.Size());
        const SDL_Rect candidatesNear{corner.x, corner.y, size.x, size.y};
        SDL_SetTextInputRect(&candidatesNear);
        shownArea = inWindow;
    }
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

}  // namespace qm
