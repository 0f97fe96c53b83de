/*
 * Plays voices through one shared output, which holds the device and the list of voices still
 * sounding. Play opens the device if need be and adds a voice; the end of each frame advances the
 * voices and drops those that have finished. In loopback, Listen takes the mixed samples out
 * instead and keeps the voices fed itself.
 */
#include "engine/audio/Audio.h"

#include <utility>

#include "core/ProcessState.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/audio/AudioDevice.h"

namespace qm {
namespace {

struct Output {
    AudioDevice* Open() {
        // Marked before the attempt, so that a failed or headless opening is not tried again for
        // each sound: later calls get the same null until Reset.
        if (std::exchange(WasOpened, true)) return Device.get();
        if (IsLoopback) {
            Device = AudioDevice::OpenLoopback();
        } else if (!Environment::Current().IsHeadless) {
            Device = AudioDevice::OpenSpeakers();
            // Nothing is heard from a minimised game, which should then use no processor at all.
            if (Device) Pausing = Application::OnPause().Watch([this](bool isPaused) { Device->SetPaused(isPaused); });
        }
        return Device.get();
    }

    void Advance(float seconds) {
        for (const auto& voice : Voices) voice->Advance(seconds);
        std::erase_if(Voices, [](const auto& voice) { return !voice->IsPlaying(); });
    }

    std::unique_ptr<AudioDevice> Device;
    Subscription Pausing;
    std::vector<std::shared_ptr<Voice>> Voices;
    bool WasOpened = false;
    bool IsLoopback = false;
};

ProcessState<Output> TheOutput;

QM_FRAME_SYSTEM(EndOfFrame, [] { TheOutput->Advance(Time::UnscaledDelta()); });
QM_FRAME_SYSTEM(Shutdown, Audio::Reset);

}  // namespace

std::shared_ptr<Voice> Audio::Play(AudioClipRef clip, const VoiceSettings& settings) {
    const bool isAudible = TheOutput->Open() != nullptr;
    // The list shares ownership, so a sound plays on even if the caller drops the pointer.
    return TheOutput->Voices.emplace_back(std::make_shared<Voice>(std::move(clip), settings, isAudible));
}

void Audio::Reset() {
    // The voices stop first because their OpenAL sources must be deleted while the context is
    // current. The pause callback uses Device unchecked, hence its turn before the device goes.
    for (const auto& voice : std::exchange(TheOutput->Voices, {})) voice->Stop();
    TheOutput->Pausing.Run();
    TheOutput->Device.reset();
    TheOutput->WasOpened = false;
}

void Audio::UseLoopback() {
    Reset();
    TheOutput->IsLoopback = true;
}

std::vector<float> Audio::Listen(Seconds duration) {
    constexpr size_t SamplesPerFeed = 1024;
    std::vector<float> samples(RoundHalfAway(duration * AudioDevice::LoopbackRate));
    AudioDevice* device = TheOutput->IsLoopback ? TheOutput->Open() : nullptr;
    // One second is 44100 samples: 43 full feeds and a last one of 68. Advancing by 0 after each
    // refills the voices' buffers without moving their positions. Without a loopback device the
    // samples stay zero.
    for (size_t done = 0; device && done < samples.size(); done += SamplesPerFeed) {
        device->Render(std::span(samples).subspan(done, std::min(SamplesPerFeed, samples.size() - done)));
        TheOutput->Advance(0);
    }
    return samples;
}

}  // namespace qm
