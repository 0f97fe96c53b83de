#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/sound/SoundManager.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisReader.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

/// A baked sound decoded whole, one vector a channel, from -1 to 1.
struct DecodedSound {
    explicit DecodedSound(const std::string& path) {
        const AudioClipRef clip = AudioClip::Load(path);
        if (!clip) return;
        VorbisReader reader(clip->Bytes());
        std::vector<int16_t> interleaved(static_cast<size_t>(reader.Length() * reader.Rate() + 1) * reader.Channels());
        interleaved.resize(reader.Read(interleaved, false));
        Rate = reader.Rate();
        Channels.resize(reader.Channels());
        for (size_t i = 0; i < interleaved.size(); ++i) {
            Channels[i % Channels.size()].push_back(interleaved[i] / 32768.f);
        }
    }

    float Peak() const {
        float peak = 0;
        for (const auto& channel : Channels) {
            for (const float sample : channel) peak = std::max(peak, std::abs(sample));
        }
        return peak;
    }

    /// Of its loudest tenth of a second, in decibels: what the ear takes for the loudness of a short sound.
    float LoudestDecibels() const {
        const std::vector<float>& samples = Channels.at(0);
        const size_t window = Rate / 10;
        double energy = 0, loudest = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            energy += samples[i] * samples[i];
            if (i >= window) energy -= samples[i - window] * samples[i - window];
            loudest = std::max(loudest, energy / window);
        }
        return 10 * std::log10(std::max(loudest, 1e-12));
    }

    int Rate = 0;
    std::vector<std::vector<float>> Channels;
};

using SoundLevels = EngineTest;

TEST_F(SoundLevels, EffectsAreLevelWithEachOtherAndNoneClips) {
    const std::vector<std::string> effects = Resources::List(std::string(SoundManager::SfxRootPath) + "/", ".ogg");
    ASSERT_GT(effects.size(), 20u);
    std::vector<std::pair<float, std::string>> levels;
    for (const std::string& path : effects) {
        const DecodedSound sound(path);
        ASSERT_FALSE(sound.Channels.empty()) << path;
        EXPECT_LT(sound.Peak(), 0.9f) << path;
        levels.emplace_back(sound.LoudestDecibels(), path);
    }
    std::ranges::sort(levels);
    const float median = levels[levels.size() / 2].first;
    for (const auto& [decibels, path] : levels) EXPECT_NEAR(decibels, median, 3.5f) << path;
}

TEST_F(SoundLevels, MusicIsATuneOfAMinuteThatLoopsWithoutAClick) {
    const std::vector<std::string> tunes = Resources::List(std::string(SoundManager::BgmRootPath) + "/", ".ogg");
    ASSERT_FALSE(tunes.empty());
    for (const std::string& path : tunes) {
        const DecodedSound sound(path);
        ASSERT_FALSE(sound.Channels.empty()) << path;
        const std::vector<float>& left = sound.Channels[0];
        EXPECT_GE(left.size(), 60u * sound.Rate) << path;
        for (const std::vector<float>& samples : sound.Channels) {
            // Going round, the last sample leads to the first: that step must be one that the tune takes anyway.
            std::vector<float> steps;
            for (size_t i = 1; i < samples.size(); ++i) steps.push_back(std::abs(samples[i] - samples[i - 1]));
            std::ranges::nth_element(steps, steps.begin() + steps.size() * 99 / 100);
            EXPECT_LE(std::abs(samples.front() - samples.back()), steps[steps.size() * 99 / 100]) << path;
        }
    }
}

}  // namespace
}  // namespace qm
