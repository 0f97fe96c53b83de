/*
 * Lays one skin over another and drops a slot's attachments.
 */
#include "engine/skeleton/Skin.h"

namespace qm {
namespace {

template <class Map>
void Overlay(Map& below, const Map& above) {
    for (const auto& [key, value] : above) {
        below.insert_or_assign(key, value);
    }
}

}  // namespace

void Skin::Add(const Skin& other) {
    Overlay(Attachments, other.Attachments);
    Overlay(Dyes, other.Dyes);
    for (const auto& [slot, scale] : other.SlotScales) {
        // A missing scale starts at (1, 1), so 2 over nothing gives 2 and 2 over 3 gives 6.
        SlotScales.try_emplace(slot, 1, 1).first->second *= scale;
    }
}

void Skin::RemoveAttachments(int slot) {
    std::erase_if(Attachments, [slot](const auto& entry) { return entry.first.Slot == slot; });
}

}  // namespace qm
