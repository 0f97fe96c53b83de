/*
 * Synthesizes a cat's call sample by sample, as a sum of harmonics weighted by two moving
 * resonances and shaped by a fade at each end.
 */
#include "Meow.h"

#include "core/Math.h"

namespace qm {
namespace {

/// Eases through three values over the call, reaching the middle one at `turn`.
float Arc(float start, float middle, float end, float turn, float progress) {
    return progress < turn ? SmoothStep(start, middle, progress / turn)
                           : SmoothStep(middle, end, (progress - turn) / (1 - turn));
}

// Gives 1 at the centre, 1/2 one width away from it and 1/5 two widths away.
float Resonance(float hertz, float centre, float width) {
    const float detuning = (hertz - centre) / width;
    return 1 / (1 + detuning * detuning);
}

}  // namespace

Wave Meow(float hertz, float seconds, float ending) {
    constexpr int Harmonics = 9;
    Wave wave;
    wave.Samples.resize(wave.SamplesIn(seconds));
    float phase = 0;
    for (size_t i = 0; i < wave.Samples.size(); ++i) {
        const float time = static_cast<float>(i) / Wave::Rate;
        const float progress = time / seconds;
        const float vibrato = 1 + 0.008f * std::sin(2 * Pi * 9 * time);
        // With 500 hertz and an ending of 0.72, the pitch starts at 400, reaches 500 after 30% of
        // the call and falls to 360, before vibrato.
        const float pitch = hertz * Arc(0.8f, 1, ending, 0.3f, progress) * vibrato;
        // The phase is accumulated because the pitch keeps changing. Wrapping it at a full turn
        // keeps the float precise and is inaudible, as each harmonic is a whole multiple.
        phase = Repeat(phase + 2 * Pi * pitch / Wave::Rate, 2 * Pi);

        // The two formants pass from "ee" through "ah" to "oo".
        const float jaw = Arc(600, 1500, 750, 0.45f, progress);
        const float tongue = Arc(3400, 2600, 1400, 0.4f, progress);
        float voice = 0;
        for (int harmonic = 1; harmonic <= Harmonics; ++harmonic) {
            const float overtone = pitch * harmonic;
            const float strength = Resonance(overtone, jaw, 380) + 0.7f * Resonance(overtone, tongue, 450);
            voice += strength / harmonic * std::sin(phase * harmonic);
        }
        wave.Samples[i] = 0.3f * voice * SmoothStep(0, 1, progress / 0.18f) * SmoothStep(0, 1, (1 - progress) / 0.4f);
    }
    return wave;
}

}  // namespace qm
