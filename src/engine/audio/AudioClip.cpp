/*
 * Loads a clip through the resource cache, opening its bytes once with VorbisReader to check them
 * and measure their length.
 */
#include "engine/audio/AudioClip.h"

#include "core/Log.h"
#include "engine/Resources.h"
#include "engine/audio/VorbisReader.h"

namespace qm {

AudioClipRef AudioClip::Load(std::string_view path) {
    return Resources::Cached<const AudioClip>(path, [&]() -> AudioClipRef {
        std::optional<std::string> bytes = Resources::Read(path, ".ogg");
        if (!bytes) return nullptr;
        const auto clip = std::make_shared<AudioClip>();
        clip->_bytes = std::move(*bytes);
        // The reader decodes straight from the clip's own bytes, so they are moved in before it
        // opens.
        const VorbisReader reader(clip->_bytes);
        // Length stays 0 for any other channel count, so the one test below rejects that too.
        if (reader.Channels() == 1 || reader.Channels() == 2) clip->_length = reader.Length();
        if (clip->_length > 0) return clip;
        Log::Error("[Audio] {} is not mono or stereo Ogg Vorbis", path);
        return nullptr;
    });
}

}  // namespace qm
