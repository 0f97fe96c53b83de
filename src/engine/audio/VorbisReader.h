#pragma once

#include <cstdint>
#include <span>
#include <string_view>

struct stb_vorbis;

namespace qm {

/// Decodes Ogg Vorbis from memory that outlives it.
class VorbisReader {
public:
    explicit VorbisReader(std::string_view bytes);
    VorbisReader(const VorbisReader&) = delete;
    ~VorbisReader();

    /// 0 when the bytes are not Vorbis, and then nothing else may be asked.
    int Channels() const { return _channels; }
    int Rate() const { return _rate; }
    float Length() const;

    /// Fills `samples`, interleaved, going round to the start if it `loops`. Returns how many there were.
    size_t Read(std::span<int16_t> samples, bool loops);

private:
    stb_vorbis* _stream = nullptr;
    int _channels = 0;
    int _rate = 0;
};

}  // namespace qm
