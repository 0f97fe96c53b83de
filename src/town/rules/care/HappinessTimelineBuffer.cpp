/*
 * Keeps a short list of happiness changes for each cat, dropping the oldest when a full list gets
 * another.
 */
#include "town/rules/care/HappinessTimelineBuffer.h"

#include <utility>

namespace qm {

bool HappinessTimelineBuffer::TryRecord(std::string_view catInstanceId, int reasonCode, int delta,
                                        bool isRepresentative, int contextId, std::string contextInstanceId) {
    // Refused before the map is touched, so no empty list appears for the cat.
    if (delta == 0 || !isRepresentative || catInstanceId.empty()) return false;
    auto& entries = _entriesByCat[std::string(catInstanceId)];
    entries.reserve(MaxEntriesPerCat);
    // Erasing from the front keeps the rest in order of time.
    if (entries.size() == MaxEntriesPerCat) entries.erase(entries.begin());
    entries.push_back({reasonCode, delta, contextId, std::move(contextInstanceId)});
    return true;
}

std::span<const HappinessTimelineEntry> HappinessTimelineBuffer::GetEntries(std::string_view catInstanceId) const {
    const auto found = _entriesByCat.find(catInstanceId);
    // Looking up an unknown cat gives an empty span and adds nothing.
    if (found == _entriesByCat.end()) return {};
    return found->second;
}

int HappinessTimelineBuffer::GetEntryCount(std::string_view catInstanceId) const {
    return static_cast<int>(GetEntries(catInstanceId).size());
}

}  // namespace qm
