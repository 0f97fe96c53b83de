/*
 * Reads sound events from XML pages and joins them into one lookup by key. Load reads the pages
 * under a path, strings their events together and hands them to the constructor, which indexes
 * them. The Bind methods name the fields that a page may hold.
 */
#include "app/sound/SoundCatalog.h"

#include "core/Log.h"
#include "engine/Resources.h"
#include "engine/scene/Fields.h"
#include "engine/templates/Template.h"

namespace qm {
namespace {

struct CatalogPage {
    std::vector<SoundEventData> Events;

    void Bind(Fields& fields) { fields.Records("event", Events); }
};

}  // namespace

void SoundClipVariant::Bind(Fields& fields) {
    fields.Value("clipPath", ClipPath);
    fields.Value("weight", Weight);
    fields.Value("volumeScale", VolumeScale);
}

void SoundEventData::Bind(Fields& fields) {
    fields.Value("key", Key);
    fields.Value("channel", Channel);
    fields.Value("playMode", PlayMode);
    fields.Value("volumeRange", VolumeRange);
    fields.Value("pitchRange", PitchRange);
    fields.Value("loop", Loop);
    fields.Records("variant", Variants);
}

std::shared_ptr<const SoundCatalog> SoundCatalog::Load(std::string_view path) {
    return Resources::Cached<const SoundCatalog>(path, [path] {
        std::vector<SoundEventData> events;
        for (const std::string& pagePath : Resources::List(path, ".xml")) {
            const auto page = LoadSettings<CatalogPage>(pagePath);
            // A page that does not load is skipped, and the events of the other pages still count.
            if (page) events.insert(events.end(), page->Events.begin(), page->Events.end());
        }
        return std::make_shared<SoundCatalog>(events);
    });
}

SoundCatalog::SoundCatalog(const std::vector<SoundEventData>& events) {
    for (const SoundEventData& event : events) {
        // An event without a key could not be asked for by name, so it is left out without a
        // warning.
        if (event.Key.empty()) continue;
        // emplace leaves an existing entry as it is, so the order of the pages decides which
        // duplicate wins.
        if (!_events.emplace(event.Key, event).second) Log::Warning("[SoundCatalog] Duplicate key: {}", event.Key);
    }
}

const SoundEventData* SoundCatalog::TryGetEvent(std::string_view key) const {
    // The map's std::less<> compares a string_view directly, so no std::string is built for the
    // search. The pointer returned is good for as long as the catalog lives.
    const auto found = _events.find(key);
    return found == _events.end() ? nullptr : &found->second;
}

}  // namespace qm
