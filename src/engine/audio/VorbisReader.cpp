/*
 * Decodes Ogg Vorbis from memory into interleaved 16-bit samples by way of stb_vorbis. The bytes
 * are not copied and must outlive the reader.
 */
#include "engine/audio/VorbisReader.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace qm {

VorbisReader::VorbisReader(std::string_view bytes) {
    int error = 0;
    _stream = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<int>(bytes.size()), &error, nullptr);
    if (!_stream) return;
    const stb_vorbis_info info = stb_vorbis_get_info(_stream);
    _channels = info.channels;
    _rate = static_cast<int>(info.sample_rate);
}

VorbisReader::~VorbisReader() {
    stb_vorbis_close(_stream);
}

float VorbisReader::Length() const {
    return stb_vorbis_stream_length_in_seconds(_stream);
}

// Returns samples, not frames: 100 stereo frames count as 200. Zero means that the end was
// reached.
size_t VorbisReader::Read(std::span<int16_t> samples, bool loops) {
    size_t filled = 0;
    for (bool isAtStart = false; filled < samples.size();) {
        const int frames = stb_vorbis_get_samples_short_interleaved(_stream, _channels, &samples[filled],
                                                                    static_cast<int>(samples.size() - filled));
        filled += frames * _channels;
        // An empty read ends the job, or when looping rewinds once; a second one straight after
        // the rewind means there is nothing to decode, and stopping there prevents an endless
        // loop.
        if (frames == 0 && (!loops || isAtStart)) break;
        isAtStart = frames == 0;
        if (isAtStart) stb_vorbis_seek_start(_stream);
    }
    return filled;
}

}  // namespace qm
