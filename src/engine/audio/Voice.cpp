#include "engine/audio/Voice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/efx.h>
#include <array>
#include <vector>

#include "core/Math.h"
#include "engine/audio/VorbisReader.h"

namespace qm {
namespace {

constexpr int BufferCount = 6;
constexpr int FramesPerBuffer = 11025;
constexpr float ShelfCentre = 5000;

/// OpenAL's low-pass is a shelf centred on a fixed frequency: the deeper the shelf, the lower it begins.
float ShelfGain(float cutoff) {
    return Clamp(std::pow(cutoff / ShelfCentre, 4.f), 0.001f, 1);
}

}  // namespace

/// An OpenAL source with a queue of buffers that the clip is decoded into.
class Voice::Stream {
public:
    explicit Stream(const AudioClip& clip) : _reader(clip.Bytes()) {
        alGenSources(1, &_source);
        alGenFilters(1, &_filter);
        alFilteri(_filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        alGenBuffers(BufferCount, _buffers.data());
        _free.assign(_buffers.begin(), _buffers.end());
    }

    ~Stream() {
        alDeleteSources(1, &_source);
        alDeleteFilters(1, &_filter);
        alDeleteBuffers(BufferCount, _buffers.data());
    }

    /// False when the device had no source left.
    bool IsOpen() const { return _source != 0; }

    void Adjust(const VoiceSettings& settings) {
        alSourcef(_source, AL_GAIN, std::fmax(settings.Volume, 0));
        alSourcef(_source, AL_PITCH, std::fmax(settings.Pitch, 0));
        alFilterf(_filter, AL_LOWPASS_GAINHF, ShelfGain(settings.LowPassCutoff));
        alSourcei(_source, AL_DIRECT_FILTER, static_cast<ALint>(_filter));
    }

    /// Returns false once everything has been heard.
    bool Feed(bool loops) {
        // Read first: a source that stops while it is being fed must not replay the buffers that it still holds.
        const bool wasPlaying = Query(AL_SOURCE_STATE) == AL_PLAYING;
        for (int played = Query(AL_BUFFERS_PROCESSED); played > 0; --played) {
            alSourceUnqueueBuffers(_source, 1, &_free.emplace_back());
        }
        while (!_free.empty() && TryQueue(_free.back(), loops)) _free.pop_back();
        if (_free.size() == BufferCount) return false;
        if (!wasPlaying) alSourcePlay(_source);
        return true;
    }

private:
    int Query(ALenum property) const {
        ALint value = 0;
        alGetSourcei(_source, property, &value);
        return value;
    }

    bool TryQueue(ALuint buffer, bool loops) {
        _samples.resize(FramesPerBuffer * _reader.Channels());
        const size_t count = _reader.Read(_samples, loops);
        if (count == 0) return false;
        alBufferData(buffer, _reader.Channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, _samples.data(),
                     static_cast<ALsizei>(count * sizeof(int16_t)), _reader.Rate());
        alSourceQueueBuffers(_source, 1, &buffer);
        return true;
    }

    VorbisReader _reader;
    ALuint _source = 0;
    ALuint _filter = 0;
    std::array<ALuint, BufferCount> _buffers{};
    std::vector<ALuint> _free;
    std::vector<int16_t> _samples;
};

Voice::Voice(AudioClipRef clip, const VoiceSettings& settings, bool isAudible) : _clip(std::move(clip)) {
    if (isAudible) _stream = std::make_unique<Stream>(*_clip);
    if (_stream && !_stream->IsOpen()) _stream.reset();
    Adjust(settings);
    Advance(0);
}

Voice::~Voice() = default;

void Voice::Adjust(const VoiceSettings& settings) {
    _settings = settings;
    if (_stream) _stream->Adjust(settings);
}

void Voice::Advance(float seconds) {
    _position += seconds * std::fmax(_settings.Pitch, 0);
    if (_settings.Loops) _position = Repeat(_position, _clip->Length());
    if (_stream ? !_stream->Feed(_settings.Loops) : !_settings.Loops && _position >= _clip->Length()) Stop();
}

void Voice::Stop() {
    _isPlaying = false;
    _stream.reset();
}

}  // namespace qm
