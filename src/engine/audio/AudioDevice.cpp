/*
 * Opens an OpenAL device, either the speakers or a loopback, and makes its context current for the
 * voices to play into. Both ways go through Start, which hands out an AudioDevice only when
 * device, context and the switch to it have all succeeded.
 */
#include "engine/audio/AudioDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <vector>

#include "core/Log.h"

namespace qm {

// Owns the two handles, either of which may be null after a failed opening. OpenAL wants them
// undone in this order: a context must not be current when it is destroyed, and a device closes
// only once its contexts are gone.
struct AudioDevice::Native {
    explicit Native(ALCdevice* device) : Device(device) {}
    ~Native() {
        if (alcGetCurrentContext() == Context) alcMakeContextCurrent(nullptr);
        if (Context) alcDestroyContext(Context);
        if (Device) alcCloseDevice(Device);
    }

    ALCdevice* Device;
    ALCcontext* Context = nullptr;
};

AudioDevice::AudioDevice(std::unique_ptr<Native> native) : _native(std::move(native)) {}

AudioDevice::~AudioDevice() = default;

std::unique_ptr<AudioDevice> AudioDevice::OpenSpeakers() {
    return Start(std::make_unique<Native>(alcOpenDevice(nullptr)), {});
}

std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback() {
    // A loopback has no hardware to take a format from, so the context must be told: mono floats
    // at LoopbackRate.
    return Start(
        std::make_unique<Native>(alcLoopbackOpenDeviceSOFT(nullptr)),
        {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, LoopbackRate});
}

std::unique_ptr<AudioDevice> AudioDevice::Start(std::unique_ptr<Native> native, std::initializer_list<int> format) {
    // The voices play straight to the output, through their own low-pass alone: a context keeps every voice's state
    // for each effect send it offers, most of a megabyte for the two that it would offer unasked.
    std::vector<int> attributes(format);
    // Attributes are pairs of key and value ended by a zero: the first 0 is the number of sends,
    // the second closes the list.
    attributes.insert(attributes.end(), {ALC_MAX_AUXILIARY_SENDS, 0, 0});
    if (native->Device) native->Context = alcCreateContext(native->Device, attributes.data());
    // On failure `native` goes out of scope and releases whatever was opened.
    if (!native->Context || !alcMakeContextCurrent(native->Context)) {
        Log::Warning("[Audio] There is no sound device; the game runs silent.");
        return nullptr;
    }
    return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(native)));
}

void AudioDevice::Render(std::span<float> samples) {
    // OpenAL counts in frames, which equal samples here because the loopback is mono.
    alcRenderSamplesSOFT(_native->Device, samples.data(), static_cast<int>(samples.size()));
}

void AudioDevice::SetPaused(bool isPaused) {
    if (!alcIsExtensionPresent(_native->Device, "ALC_SOFT_pause_device")) return;
    if (isPaused) {
        alcDevicePauseSOFT(_native->Device);
    } else {
        alcDeviceResumeSOFT(_native->Device);
    }
}

}  // namespace qm
