/*
 * Plays music and effects through the sound manager with a small catalogue added for the cases,
 * then looks at the audio sources under it for volume, pitch, filter and number. Short runs of
 * game time place a check inside or after a fade, and warnings in the log tell of missing clips.
 */
#include "app/sound/SoundManager.h"

#include "engine/Preferences.h"
#include "engine/audio/AudioSource.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

constexpr const char* Tune = "bgm_main_loop";
constexpr const char* Click = "UI/sfx_ui_button_click_normal";

class SoundManagerTest : public EngineTest {
protected:
    SoundManagerTest() {
        AddResource("Art/Audio/SoundCatalog/test.xml", R"(
            <SoundCatalog>
              <event key="Other" channel="Bgm" loop="true" volumeRange="0.5"><variant clipPath="bgm_main_loop"/></event>
              <event key="High" pitchRange="1.5 2"><variant clipPath="UI/sfx_ui_button_click_ok"/></event>
              <event key="Turns" playMode="Sequence">
                <variant clipPath="UI/sfx_ui_button_click_ok"/><variant clipPath="Missing"/>
              </event>
            </SoundCatalog>)");
    }

    static SoundManager& Sound() { return *SoundManager::Instance(); }

    // Sources that have stopped are filtered out, so the size is the number of sounds heard now.
    static std::vector<Handle<AudioSource>> Playing() {
        auto sources = Sound().Object().GetComponentsInChildren<AudioSource>();
        std::erase_if(sources, [](const auto& source) { return !source->IsPlaying(); });
        return sources;
    }
};

TEST_F(SoundManagerTest, MusicCrossFadesAndACutDuringTheFadeLeavesOneTrack) {
    Sound().PlayBgm(Tune);
    Sound().PlayBgm("Other");
    RunFor(300ms);
    ASSERT_EQ(Playing().size(), 2u);
    // Halfway through the fade Tune is down from 1 to 0.5, and Other is at half of its own 0.5,
    // which makes 0.25.
    EXPECT_NEAR(Playing()[0]->Volume(), 0.5f, 0.05f);
    EXPECT_NEAR(Playing()[1]->Volume(), 0.25f, 0.05f);

    Sound().PlayBgm(Tune, false);
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_EQ(Playing()[0]->Volume(), 1);
    EXPECT_GE(Playing()[0]->Clip()->Length(), 60);
}

TEST_F(SoundManagerTest, MufflingHalvesTheVolumeAtOnceAndClosesTheFilterSlowly) {
    Sound().PlayBgm(Tune);
    Sound().SetBgmLowPassMuffled(true);
    EXPECT_EQ(Playing()[0]->Volume(), 0.5f);
    EXPECT_GT(Playing()[0]->LowPassCutoff(), 10000);
    RunFor(300ms);
    EXPECT_EQ(Playing()[0]->LowPassCutoff(), 1200);
}

TEST_F(SoundManagerTest, MusicBegunAsAnAdEndsSurvivesTheRestore) {
    Sound().PlayBgm(Tune);
    Sound().BackupAudioStatus();
    Sound().RestoreAudioStatus();
    // The restore must neither stop this track nor bring Tune back beside it.
    Sound().PlayBgm("Other");
    RunFor(1s);
    ASSERT_EQ(Playing().size(), 1u);
    EXPECT_EQ(Playing()[0]->Volume(), 0.5f);
}

TEST_F(SoundManagerTest, ABurstOfOneKeySoundsOnceWhicheverNameItGoesBy) {
    for (const char* key : {Click, "UI/sfx_ui_button_click", "UI/sfx_ui_popup_open", "High", Click}) PlaySfx(key);
    // Five calls leave two sources: repeats and other names for the same sound fall together.
    EXPECT_EQ(Playing().size(), 2u);
    EXPECT_EQ(TestLog::Count(LogLevel::Warning), 0);
    EXPECT_GT(Sound().GetSfxLength("UI/sfx_ui_button_click"), 0);
    EXPECT_EQ(Sound().GetSfxLength("High"), 0);
}

TEST_F(SoundManagerTest, APlainEffectDoesNotInheritADrawnPitch) {
    // A pool of one forces the click to reuse the source that High has tuned to 1.5 or more, so
    // the pitch has to be set back.
    Make(R"(<SoundManager sfxPoolSize="1"/>)");
    PlaySfx("High");
    EXPECT_GE(Playing().at(0)->Pitch(), 1.5f);
    PlaySfx(Click);
    EXPECT_EQ(Playing().at(0)->Pitch(), 1);
}

TEST_F(SoundManagerTest, ASequenceTakesItsVariantsInTurn) {
    // The count grows on the second and fourth turn, when Missing is drawn; the 100 ms keep the
    // calls from counting as one burst.
    for (const int missingSoFar : {0, 1, 1, 2}) {
        PlaySfx("Turns");
        RunFor(100ms);
        EXPECT_EQ(TestLog::Count(LogLevel::Warning, "Missing SFX clip: Turns"), missingSoFar);
    }
}

TEST_F(SoundManagerTest, SettingsLastAndBadOnesAreMended) {
    Preferences::SetFloat(SoundManager::BgmVolumeKey, 1.7f);
    Sound().SetSfxMuted(true);
    RestartEngine();
    PlaySfx(Click);
    EXPECT_TRUE(Playing().empty());
    // The stored 1.7 is brought down to the upper limit of 1.
    EXPECT_EQ(Sound().BgmVolume(), 1);
}

}  // namespace
}  // namespace qm
