/*
 * Checks how queued presses, moves, releases and SDL events turn into the touches, back press and
 * text edits that a frame reads. Tests feed events first, through InputFeed or as SDL events, and
 * then call Tick, since what is fed shows only once a frame has read it. Events of one finger that
 * arrive together are spread over several frames, which is why many checks go phase by phase.
 */
#include "engine/input/Input.h"

#include <SDL2/SDL.h>
#include <gmock/gmock.h>

#include "engine/Time.h"
#include "engine/input/SdlInput.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

using enum TouchPhase;
using testing::ElementsAre;

class InputTest : public EngineTest {
protected:
    // A frame without touches adds nothing, so a list shorter than `frames` shows that the touch
    // was gone for the rest.
    std::vector<TouchPhase> PhasesOver(int frames) {
        std::vector<TouchPhase> phases;
        for (int i = 0; i < frames; ++i) {
            Tick();
            for (const Touch& touch : Input::Touches()) phases.push_back(touch.Phase);
        }
        return phases;
    }
    /// A window of 200 x 400 on a display with two pixels to the point.
    static void Feed(const SDL_Event& event) { FeedSdlEvent(event, {200, 400}, {400, 800}); }
    // The point (50, 100) doubles to pixel (100, 200) from the top, which is (100, 600) when
    // measured up from the bottom of 800.
    static void FeedMouse(Uint32 type, Uint8 button, Uint32 device = 0) {
        SDL_Event event{};
        event.button.type = type;
        event.button.which = device;
        event.button.button = button;
        event.button.x = 50;
        event.button.y = 100;
        Feed(event);
    }
    static void FeedKey(SDL_Keycode key, bool isRepeat = false) {
        SDL_Event event{.type = SDL_KEYDOWN};
        event.key.keysym.sym = key;
        event.key.repeat = isRepeat;
        Feed(event);
    }
};

TEST_F(InputTest, AFingerGoesThroughItsPhases) {
    InputFeed::Press({10, 20});
    InputFeed::Move({15, 20});
    Tick();
    EXPECT_TRUE(Input::AnyTouchBegan());
    // The move was queued before the same Tick, yet it waits a frame: this one still shows where
    // the finger came down.
    EXPECT_EQ(Input::PointerPosition(), Vec2(10, 20));
    Tick();
    EXPECT_EQ(Input::Touches()[0].Phase, Moved);
    EXPECT_EQ(Input::Touches()[0].Delta, Vec2(5, 0));
    EXPECT_THAT(PhasesOver(1), ElementsAre(Stationary));
    InputFeed::CancelTouches();
    EXPECT_THAT(PhasesOver(3), ElementsAre(Canceled));
}

TEST_F(InputTest, TapsQuickerThanAFrameAreAllSeen) {
    for (int tap = 0; tap < 2; ++tap) {
        InputFeed::Press({1, 1});
        InputFeed::Release();
    }
    // One phase a frame: the two taps fill four frames and the last two of the six are empty.
    EXPECT_THAT(PhasesOver(6), ElementsAre(Began, Ended, Began, Ended));
}

TEST_F(InputTest, APressAfterALostReleaseCancelsTheOldTouch) {
    InputFeed::Press({1, 1});
    Tick();
    InputFeed::Press({2, 2});
    EXPECT_THAT(PhasesOver(2), ElementsAre(Canceled, Began));
}

TEST_F(InputTest, APressKeepsTheMomentItCameDownAndNeverOneLaterThanItsFrame) {
    Tick();
    const double shownAt = Time::UnscaledNow() + Time::UnscaledDelta();
    InputFeed::Press({1, 1}, 0, shownAt - 0.25);
    InputFeed::Press({2, 2}, 1);
    // Five seconds past the coming frame, so it is cut back to that frame's time, which a press
    // given no moment gets too.
    InputFeed::Press({3, 3}, 2, shownAt + 5);
    Tick();
    ASSERT_EQ(Input::TouchCount(), 3);
    EXPECT_DOUBLE_EQ(Input::Touches()[0].PressedAt, shownAt - 0.25);
    EXPECT_DOUBLE_EQ(Input::Touches()[1].PressedAt, Time::UnscaledNow());
    EXPECT_DOUBLE_EQ(Input::Touches()[2].PressedAt, Time::UnscaledNow());
    EXPECT_EQ(Input::LastPressTime(), Time::UnscaledNow());

    InputFeed::Release(0);
    Tick();
    EXPECT_EQ(Input::Touches()[0].Phase, Ended);
    EXPECT_DOUBLE_EQ(Input::Touches()[0].PressedAt, shownAt - 0.25);
}

TEST_F(InputTest, OnlyTheRealLeftButtonIsAFinger) {
    FeedMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    // SDL puts this device on the mouse events it makes out of touches; counting them would double
    // the finger.
    FeedMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    EXPECT_THAT(PhasesOver(1), ElementsAre());

    FeedMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    SDL_Event finger{.type = SDL_FINGERDOWN};
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 1;
    Feed(finger);
    Tick();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::Touches()[0].FingerId, Input::MouseFingerId);
    EXPECT_EQ(Input::Touches()[0].Position, Vec2(100, 600));
    // SDL gives a finger's place as fractions from the top left, so (0.5, 1) is the middle of the
    // bottom edge.
    EXPECT_EQ(Input::Touches()[1].Position, Vec2(200, 0));
}

// Its X11 backend drops, unless asked not to, the press and the release of a click that gave the window the focus.
TEST_F(InputTest, TheClickThatBringsTheWindowForwardIsATap) {
    SDL_ResetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
    StartSdlInput();
    EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));
}

TEST_F(InputTest, EscapeIsBackForOneFrameAndDoesNotRepeat) {
    FeedKey(SDLK_ESCAPE);
    FeedKey(SDLK_BACKSPACE, true);
    Tick();
    EXPECT_TRUE(Input::BackPressed());
    ASSERT_EQ(Input::TextEdits().size(), 1u);
    EXPECT_EQ(Input::TextEdits()[0].Kind, TextEdit::Action::Backspace);
    // A repeated Backspace above still edits text, but a held Escape must not go back again.
    FeedKey(SDLK_ESCAPE, true);
    Tick();
    EXPECT_FALSE(Input::BackPressed());
    EXPECT_TRUE(Input::TextEdits().empty());
}

}  // namespace
}  // namespace qm
