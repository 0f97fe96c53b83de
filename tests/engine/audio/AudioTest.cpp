/*
 * Bakes sound recipes with the real baker, plays the results through an AudioSource and measures
 * what comes out. A test bakes first, since that lays the baked folder over the resources that
 * AudioClip::Load reads. Most then switch to the loopback, where Audio::Listen both moves playback
 * on and returns the samples heard. Levels are compared as ratios, so the expectations don't
 * depend on how loud a clip was baked.
 */
#include "engine/audio/Audio.h"

#include <gmock/gmock.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "support/DecodedClip.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

// Root mean square, so a steady tone gives the same figure wherever the window starts. The span
// must not be empty, as its size is the divisor.
float Loudness(std::span<const float> samples) {
    double energy = 0;
    for (const float sample : samples) energy += sample * sample;
    return std::sqrt(energy / samples.size());
}

// Counts the upward crossings of zero. Over 100 ms a tone of 1500 Hz rises about 150 times, and
// one crossing more or less shifts the result by 10 Hz.
float Hertz(std::span<const float> samples) {
    int rises = 0;
    for (size_t i = 1; i < samples.size(); ++i) rises += samples[i - 1] < 0 && samples[i] >= 0;
    return rises * static_cast<float>(AudioDevice::LoopbackRate) / samples.size();
}

class AudioTest : public EngineTest {
protected:
    /// Runs the real baker over a source file. Gives what it complained of.
    std::string Bake(std::string_view file, std::string_view source) {
        const fs::path folder = TestFolder();
        WriteFileAtomically(folder / "assets/test" / file, source);
        // The baker is looked for in the folder of the running test binary, so both must be built
        // into the same place.
        const fs::path baker = fs::read_symlink("/proc/self/exe").parent_path() / "quiltmoor-bake-sound";
        const int status = std::system(
            fmt::format("cd '{}' && '{}' assets baked cache 2>errors", folder.string(), baker.string()).c_str());
        const std::string errors = ReadFile(folder / "errors");
        // Failure and complaint must go together: a failing run that says nothing, or a successful
        // one that writes to the error stream, fails the test.
        EXPECT_EQ(status != 0, !errors.empty());
        if (status == 0) Resources::Overlay(folder / "baked");
        return errors;
    }

    /// After the mixer has eased into any change.
    static std::vector<float> Hear() {
        // These 50 ms are thrown away. Each call therefore moves playback on by 150 ms, which
        // counts towards the end of a short clip.
        Audio::Listen(50ms);
        return Audio::Listen(100ms);
    }

    Handle<AudioSource> _source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
};

TEST_F(AudioTest, ASourceFollowsItsSettingsWhileItPlays) {
    ASSERT_EQ(Bake("tones.sounds", "tone loop = synth 3 sine 3000"), "");
    Audio::UseLoopback();
    _source->SetClip(AudioClip::Load("tone"));
    _source->SetLoops(true);
    _source->Play();
    Audio::Listen(300ms);
    const float full = Loudness(Hear());
    ASSERT_GT(full, 0.01f);

    _source->SetVolume(0.5f);
    EXPECT_NEAR(Loudness(Hear()) / full, 0.5f, 0.03f);
    AudioMixer mixer;
    mixer.Expose("Music");
    _source->RouteTo(mixer, "Music");
    mixer.SetVolume("Music", -6);
    // -6 dB is a factor of about 0.5, which multiplies the source's own 0.5 to give 0.25.
    EXPECT_NEAR(Loudness(Hear()) / full, 0.25f, 0.03f);
    _source->SetLowPassCutoff(1200);
    EXPECT_LT(Loudness(Hear()) / full, 0.05f);
    _source->SetPitch(0.5f);
    // Half the pitch turns 3000 Hz into 1500. The low pass is still on, but it changes the level
    // and not the count of crossings.
    EXPECT_NEAR(Hertz(Hear()), 1500, 30);
    _source->SetMuted(true);
    EXPECT_LT(Loudness(Hear()), 1e-4f);

    // Longer than the three seconds of the clip, so a source that failed to loop would have ended
    // by now.
    Audio::Listen(4s);
    EXPECT_TRUE(_source->IsPlaying());
    Audio::Reset();
    EXPECT_FALSE(_source->IsPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndEnd) {
    ASSERT_EQ(Bake("tones.sounds", "low = synth 0.6 sine 400\nhigh = synth 0.6 sine 900"), "");
    Audio::UseLoopback();
    // Looping is switched on to show that one-shots ignore it.
    _source->SetLoops(true);
    _source->PlayOneShot(AudioClip::Load("low"));
    const float alone = Loudness(Hear());
    _source->PlayOneShot(AudioClip::Load("high"));
    // Tones of different pitch add by energy, so two of equal level give the square root of two,
    // not double.
    EXPECT_NEAR(Loudness(Hear()) / alone, std::sqrt(2.f), 0.05f);
    Audio::Listen(600ms);
    EXPECT_FALSE(_source->IsPlaying());

    _source->PlayOneShot(AudioClip::Load("low"));
    _source->Object().DestroyNow();
    EXPECT_LT(Loudness(Hear()), 1e-4f);
}

TEST_F(AudioTest, WithoutADeviceASoundStillLastsItsLength) {
    ASSERT_EQ(Bake("tones.sounds", "beep = synth 1 sine 400"), "");
    EXPECT_NEAR(AudioClip::Load("beep")->Length(), 1, 0.01f);
    // Double pitch halves the one second to 500 ms, which the two checks below enclose at 450 and
    // 550 ms.
    _source->SetPitch(2);
    _source->PlayOneShot(AudioClip::Load("beep"));
    RunFor(450ms);
    EXPECT_TRUE(_source->IsPlaying());
    RunFor(100ms);
    EXPECT_FALSE(_source->IsPlaying());

    AddResource("broken.ogg", "OggS and then nonsense");
    EXPECT_FALSE(AudioClip::Load("broken") || AudioClip::Load("missing"));
    EXPECT_TRUE(TestLog::TakeError("broken"));
}

TEST_F(AudioTest, EffectsAreBakedLevelWithEachOther) {
    ASSERT_EQ(Bake("UI/all.sounds",
                   "notes = marimba c e g + harp [CG]2 then gain -6\n"
                   "faint = synth 0.4 sine 500 gain -30\ncat = meow 600 0.4"),
              "");
    Audio::UseLoopback();
    std::vector<float> levels;
    for (const char* name : {"UI/notes", "UI/faint", "UI/cat"}) {
        _source->PlayOneShot(AudioClip::Load(name));
        const std::vector<float> sound = Audio::Listen(600ms);
        _source->Stop();
        // The loudest stretch counts, not the mean of the recording, because silence after a short
        // sound would pull the mean down. The window moves by a tenth of its length.
        float& loudest = levels.emplace_back();
        for (size_t at = 0; at + 4410 < sound.size(); at += 441) {
            loudest = std::max(loudest, Loudness(std::span(sound).subspan(at, 4410)));
        }
    }
    // Keeps the ratio below from passing on three sounds that are all nearly silent.
    EXPECT_GT(std::ranges::min(levels), 0.03f);
    EXPECT_LT(std::ranges::max(levels) / std::ranges::min(levels), 1.15f);

    // Baking again without a recipe must also remove the file it made before.
    ASSERT_EQ(Bake("UI/all.sounds", "cat = meow 600 0.4"), "");
    EXPECT_FALSE(fs::exists(TestFolder() / "baked/UI/notes.ogg"));
}

TEST_F(AudioTest, ATuneLoopsAtItsWrittenLengthWithoutASeam) {
    ASSERT_EQ(Bake("tune.abc", "X:1\nM:4/4\nL:1/4\nQ:1/4=120\nK:C\n%%MIDI program 10\nz C E G | c G C z |\n"), "");
    const AudioClipRef tune = AudioClip::Load("tune");
    // Eight quarter notes at 120 a minute last half a second each, 4 s together with the rests.
    EXPECT_FLOAT_EQ(tune->Length(), 4);

    Audio::UseLoopback();
    _source->SetClip(tune);
    _source->SetLoops(true);
    _source->Play();
    // Stops 50 ms before the end, so the next 100 ms lie half on each side of the seam. The tune
    // has rests there, and what is heard is the ringing of earlier notes.
    Audio::Listen(3950ms);
    const std::vector<float> heard = Audio::Listen(100ms);
    const float before = Loudness(std::span(heard).first(heard.size() / 2));
    EXPECT_GT(before, 1e-4f);
    EXPECT_NEAR(Loudness(std::span(heard).last(heard.size() / 2)) / before, 0.9f, 0.4f);

    // Going round, not a sample is lost or heard twice: the end runs on into the start as the file has them.
    const std::vector<float> written = DecodedClip(*tune).Mono();
    // The comparison below needs the file to be exactly one round long, as its last sample must be
    // followed by its first.
    ASSERT_EQ(written.size(), 4u * AudioDevice::LoopbackRate);
    const size_t half = heard.size() / 2;
    float worst = 0;
    for (size_t i = 0; i < heard.size(); ++i) {
        const float expected = i < half ? written[written.size() - half + i] : written[i - half];
        worst = std::max(worst, std::abs(heard[i] - expected));
    }
    EXPECT_LT(worst, 2e-3f);
}

TEST_F(AudioTest, ABrokenRecipeNamesItsFileAndLine) {
    for (const char* line :
         {"no recipe", "a loud = meow 600 1", "a = kazoo c", "a = marimba c ) q", "a = marimba z",
          "a = synth 1 sine 400 nonsense", "a = meow 5 1", "../a = meow 600 1", "a = meow 600 1\na = meow 700 1"}) {
        EXPECT_THAT(Bake("bad.sounds", fmt::format("# First line\n{}", line)), HasSubstr("bad.sounds:2")) << line;
    }
}

}  // namespace
}  // namespace qm
