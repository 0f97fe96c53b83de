/*
 * Measures the decoded samples of the game's sound files, and names the path of one that fails.
 * Effects must peak below full scale and lie near the median loudness of them all, so adding or
 * changing files can shift the mark that the others are held to. Music is checked for its length
 * and for the step from its last sample back to its first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/sound/SoundManager.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClip.h"
#include "support/DecodedClip.h"
#include "support/EngineTest.h"

namespace qm {
namespace {

float Peak(const DecodedClip& sound) {
    float peak = 0;
    for (const auto& channel : sound.Channels) {
        for (const float sample : channel) peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

/// Of its loudest tenth of a second, in decibels: what the ear takes for the loudness of a short sound.
float LoudestDecibels(const DecodedClip& sound) {
    const std::vector<float>& samples = sound.Channels.at(0);
    // The window that the sum below slides over: 4,410 samples at 44,100 Hz. The sum is divided by
    // the whole window even while it fills, so a shorter sound counts as if silence made up the
    // rest.
    const size_t window = sound.Rate / 10;
    double energy = 0, loudest = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        energy += samples[i] * samples[i];
        if (i >= window) energy -= samples[i - window] * samples[i - window];
        loudest = std::max(loudest, energy / window);
    }
    // The floor keeps the logarithm finite: pure silence gives -120 decibels.
    return 10 * std::log10(std::max(loudest, 1e-12));
}

using SoundLevels = EngineTest;

TEST_F(SoundLevels, EffectsAreLevelWithEachOtherAndNoneClips) {
    const std::vector<std::string> effects = Resources::List(std::string(SoundManager::SfxRootPath) + "/", ".ogg");
    ASSERT_GT(effects.size(), 20u);
    std::vector<std::pair<float, std::string>> levels;
    for (const std::string& path : effects) {
        const AudioClipRef clip = AudioClip::Load(path);
        ASSERT_TRUE(clip) << path;
        const DecodedClip sound(*clip);
        EXPECT_LT(Peak(sound), 0.9f) << path;
        levels.emplace_back(LoudestDecibels(sound), path);
    }
    std::ranges::sort(levels);
    const float median = levels[levels.size() / 2].first;
    // With 3.5 decibels allowed either side, the loudest and the quietest effect are at most 7
    // apart.
    for (const auto& [decibels, path] : levels) EXPECT_NEAR(decibels, median, 3.5f) << path;
}

TEST_F(SoundLevels, MusicIsATuneOfAMinuteThatLoopsWithoutAClick) {
    const std::vector<std::string> tunes = Resources::List(std::string(SoundManager::BgmRootPath) + "/", ".ogg");
    ASSERT_FALSE(tunes.empty());
    for (const std::string& path : tunes) {
        const AudioClipRef clip = AudioClip::Load(path);
        ASSERT_TRUE(clip) << path;
        const DecodedClip sound(*clip);
        EXPECT_GE(sound.Channels.at(0).size(), 60u * sound.Rate) << path;
        for (const std::vector<float>& samples : sound.Channels) {
            // Going round, the last sample leads to the first: that step must be one that the tune takes anyway.
            std::vector<float> steps;
            for (size_t i = 1; i < samples.size(); ++i) steps.push_back(std::abs(samples[i] - samples[i - 1]));
            // Puts the 99th percentile in its place without a full sort: of 1,000 steps, the one
            // at index 990. Measured against the largest step instead, a single sharp attack could
            // excuse a click.
            std::ranges::nth_element(steps, steps.begin() + steps.size() * 99 / 100);
            EXPECT_LE(std::abs(samples.front() - samples.back()), steps[steps.size() * 99 / 100]) << path;
        }
    }
}

}  // namespace
}  // namespace qm
