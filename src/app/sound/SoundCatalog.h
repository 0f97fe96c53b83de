#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enum.h"
#include "core/Math.h"

namespace qm {

class Fields;

QM_ENUM(SoundChannel, Bgm, Sfx);
QM_ENUM(SoundPlayMode, Single, Random, Sequence);

struct SoundClipVariant {
    /// Beneath the folder of the event's channel.
    std::string ClipPath;
    float Weight = 1;
    float VolumeScale = 1;

    void Bind(Fields& fields);
};

/// A sound that is more than one plain clip: it has variants, or differs a little each time.
struct SoundEventData {
    std::string Key;
    SoundChannel Channel = SoundChannel::Sfx;
    SoundPlayMode PlayMode = SoundPlayMode::Single;
    Vec2 VolumeRange{1, 1};
    Vec2 PitchRange{1, 1};
    /// For music.
    bool Loop = false;
    std::vector<SoundClipVariant> Variants;

    void Bind(Fields& fields);
};

/// The sound events by key. It is written in pages, so that each feature keeps its own; see docs/sound.md.
class SoundCatalog {
public:
    /// Joins every page whose resource path begins with `path`.
    static std::shared_ptr<const SoundCatalog> Load(std::string_view path);

    /// Of several events with one key, the first counts.
    explicit SoundCatalog(const std::vector<SoundEventData>& events);

    const SoundEventData* TryGetEvent(std::string_view key) const;
    const auto& Events() const { return _events; }

private:
    std::map<std::string, SoundEventData, std::less<>> _events;
};

}  // namespace qm
