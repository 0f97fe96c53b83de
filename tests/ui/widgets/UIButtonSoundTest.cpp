/*
 * Taps buttons and listens to the looped-back audio output to learn whether a click made a sound.
 * The fixture switches audio to loopback before it touches the sound manager, and TapSounds
 * reduces each tap to a yes or no that the tests compare as target, key and button state change.
 */
#include "ui/widgets/input/UIButtonSound.h"

#include <algorithm>

#include "app/sound/SoundManager.h"
#include "engine/audio/Audio.h"
#include "engine/canvas/controls/Button.h"
#include "support/CanvasTest.h"

namespace qm {
namespace {

class UIButtonSoundTest : public CanvasTest {
protected:
    UIButtonSoundTest() {
        Audio::UseLoopback();
        SoundManager::Instance();
    }

    bool TapSounds(std::string_view button) {
        RunFor(1);
        // What is still playing from an earlier tap is taken out of the output first, so that it
        // cannot pass for the sound of this one.
        Audio::Listen(2);
        Tap(button);
        return std::ranges::any_of(Audio::Listen(0.2f), [](float sample) { return std::abs(sample) > 0.01f; });
    }
};

TEST_F(UIButtonSoundTest, FollowsItsButtonAndItsKey) {
    Show(R"(<Button name="Top" anchor="top" size="200"><UIButtonSound sfxKey="UI/sfx_ui_button_click"/></Button>
            <Button name="Bottom" anchor="bottom" size="200"/>)");
    EXPECT_TRUE(TapSounds("Top"));

    const auto sound = Get<UIButtonSound>("Top");
    sound->SetTargetButton(Get<Button>("Bottom"));
    EXPECT_FALSE(TapSounds("Top"));
    EXPECT_TRUE(TapSounds("Bottom"));
    sound->SetSfxKey("");
    EXPECT_FALSE(TapSounds("Bottom"));
}

TEST_F(UIButtonSoundTest, AButtonThatItsOwnClickSwitchesOffCanGiveTheCancelSound) {
    Show(R"(<Button name="Once" size="200" active="false">
              <UIButtonSound sfxKey="" playOnlyWhenInteractable="false"/>
            </Button>)");
    const auto button = Get<Button>("Once");
    const auto watch = button->OnClick.Watch([&] { button->SetInteractable(false); });
    // The object wakes after the watch is in place, so the handler that switches the button off is
    // already there when the click comes.
    button->Object().SetActive(true);
    EXPECT_TRUE(TapSounds("Once"));
    // The first click left the button switched off, so this tap is no click and stays silent.
    EXPECT_FALSE(TapSounds("Once"));
}

}  // namespace
}  // namespace qm
