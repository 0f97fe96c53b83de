#pragma once

#include <initializer_list>
#include <memory>
#include <span>

namespace qm {

/// The mixer's output, current for as long as it lives.
class AudioDevice {
public:
    static constexpr int LoopbackRate = 44100;

    /// The system's sound device; null when there is none.
    static std::unique_ptr<AudioDevice> OpenSpeakers();
    /// A mono device that plays only into `Render`.
    static std::unique_ptr<AudioDevice> OpenLoopback();

    AudioDevice(const AudioDevice&) = delete;
    ~AudioDevice();

    void Render(std::span<float> samples);
    /// Stops mixing, and so waking up to play silence, until it resumes where it was.
    void SetPaused(bool isPaused);

private:
    struct Native;
    explicit AudioDevice(std::unique_ptr<Native> native);
    static std::unique_ptr<AudioDevice> Start(std::unique_ptr<Native> native, std::initializer_list<int> format);

    std::unique_ptr<Native> _native;
};

}  // namespace qm
