/*
 * Turns a recipe into a finished wave at a set loudness. An effect is split at "+" into layers and
 * each layer at "then" into a source and its effects; the layers are levelled, processed and
 * mixed. A tune is played whole and folded into a loop. Both paths meet in Render, which sets the
 * final level. Silence is rejected before each division by a peak or loudness.
 */
#include "Render.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <map>

#include "Meow.h"
#include "core/Error.h"
#include "core/text/Parse.h"
#include "core/text/Strings.h"

namespace qm {
namespace {

using Words = std::vector<std::string>;

constexpr float EffectDecibels = -19;
constexpr float LoopDecibels = -27;
constexpr float CeilingDecibels = -2;
constexpr float SilenceDecibels = -80;
constexpr float LayerPeak = 0.5f;

/// General MIDI programs.
const std::map<std::string, int> Instruments{
    {"celesta", 8},    {"glockenspiel", 9}, {"musicbox", 10}, {"vibraphone", 11}, {"marimba", 12},
    {"xylophone", 13}, {"bells", 14},       {"guitar", 24},   {"bass", 32},       {"pizzicato", 45},
    {"harp", 46},      {"ocarina", 79},     {"kalimba", 108}, {"woodblock", 115}};

// Converts decibels to a factor on the samples: -20 gives 0.1, and -6 about 0.5.
float Gain(float decibels) {
    return std::pow(10.f, decibels / 20);
}

/// The words between each two `separator`s.
std::vector<Words> SplitAt(const Words& words, std::string_view separator) {
    // Starting with one empty group means there is always a first one, even without words, so
    // callers may take element 0 unchecked.
    std::vector<Words> groups(1);
    for (const std::string& word : words) {
        word == separator ? void(groups.emplace_back()) : groups.back().push_back(word);
    }
    return groups;
}

float NumberWithin(std::string_view word, float least, float most) {
    const std::optional<float> number = ParseFloat(word);
    if (!number || *number < least || *number > most) {
        throw FormatError(fmt::format("\"{}\" is not a number from {} to {}", word, least, most));
    }
    return *number;
}

/// `[@milliseconds] notes`
Wave PlayNotes(int program, std::span<const std::string> notes, const Studio& studio) {
    // The length of one quarter note. The tune's tempo follows from it: 60,000 / 90 gives 667
    // beats a minute.
    float milliseconds = 90;
    if (!notes.empty() && notes[0].starts_with('@')) {
        milliseconds = NumberWithin(notes[0].substr(1), 10, 2000);
        notes = notes.subspan(1);
    }
    const std::string abc = fmt::format(
        "X:1\nM:none\nL:1/4\nQ:1/4={:.0f}\nK:C\n%%MIDI program {}\n"
        "%%MIDI beat 100 100 100 1\n%%MIDI chordattack 0\n{}\n",
        60'000 / milliseconds, program, Join(notes, " "));
    // Play returns stereo; a pass through sox without effects brings it down to the one channel
    // that the other layers have.
    return studio.Process(studio.Play(abc, false).Sound, {});
}

Wave RenderSource(const Words& words, const Studio& studio) {
    const std::string kind = words.empty() ? "" : words[0];
    // The word "synth" is passed on with the rest, as it is also the name of the sox effect.
    if (kind == "synth") return studio.Synthesize(words);
    if (kind == "meow" && (words.size() == 3 || words.size() == 4)) {
        return Meow(NumberWithin(words[1], 100, 2000), NumberWithin(words[2], 0.05f, 5),
                    words.size() == 4 ? NumberWithin(words[3], 0.3f, 2) : 0.72f);
    }
    if (const auto instrument = Instruments.find(kind); instrument != Instruments.end()) {
        return PlayNotes(instrument->second, std::span(words).subspan(1), studio);
    }
    throw FormatError(fmt::format("\"{}\" is not an instrument, \"synth\" or \"meow hertz seconds\"", kind));
}

void RequireSound(const Wave& wave) {
    if (wave.Peak() < Gain(SilenceDecibels)) throw FormatError("It makes no sound");
}

/// `source [then effects]`. Every source is brought to one peak first, so that layers balance by `then gain` alone.
Wave RenderLayer(const Words& words, const Studio& studio) {
    const std::vector<Words> stages = SplitAt(words, "then");
    Wave wave = RenderSource(stages[0], studio);
    RequireSound(wave);
    wave.Amplify(LayerPeak / wave.Peak());
    // Each stage is a sox run of its own. The peak is not levelled again afterwards, so a `gain`
    // here keeps its effect in the mix.
    for (const Words& effects : std::span(stages).subspan(1)) wave = studio.Process(wave, effects);
    return wave;
}

Wave RenderEffect(const Recipe& recipe, const Studio& studio) {
    Wave wave;
    for (const Words& layer : SplitAt(Split(recipe.Source, ' ', {.SkipEmpty = true}), "+")) {
        wave.Mix(RenderLayer(layer, studio));
    }
    // A loop needs its ends blended into each other; the fades of TrimSilence would leave a dip at
    // every turn.
    recipe.Loops ? wave.CrossfadeEnds() : wave.TrimSilence();
    return wave;
}

Wave RenderTune(const Recipe& recipe, const Studio& studio) {
    auto [wave, seconds] = studio.Play(recipe.Source, true);
    // WrapTail takes indices modulo the loop's length, so that length must not be zero.
    if (seconds <= 0) throw FormatError("It has no notes");
    wave.WrapTail(seconds);
    // A structured binding is not moved from implicitly on return; without the move the samples
    // would be copied.
    return std::move(wave);
}

}  // namespace

Wave Render(const Recipe& recipe, const Studio& studio) {
    Wave wave = recipe.IsTune ? RenderTune(recipe, studio) : RenderEffect(recipe, studio);
    // Checked again for the whole sound, since effects can mute a layer and layers can cancel out.
    RequireSound(wave);
    // The ear sums about a tenth of a second of a short sound, and judges a long one by its phrases.
    const float wanted = recipe.Loops ? Gain(LoopDecibels) / wave.Loudness(recipe.IsTune ? 4 : 0.5)
                                      : Gain(EffectDecibels) / wave.Loudness(0.1);
    const float most = Gain(CeilingDecibels) / wave.Peak();
    // The ceiling applies twice. With `wanted` 3 and `most` 1.6, a recipe's -6dB gives about 0.8,
    // so it is still heard as a cut; +6dB would give 3.2 and is held at 1.6.
    wave.Amplify(std::min(std::min(wanted, most) * Gain(recipe.GainDecibels), most));
    return wave;
}

}  // namespace qm
