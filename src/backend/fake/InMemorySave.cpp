/*
 * Reloads a device's save from its stored text, and rewrites JSON so that type tags come last in
 * their objects.
 */
#include "backend/fake/InMemorySave.h"

#include "core/json/Json.h"

namespace qm {
namespace {

constexpr std::string_view TypeTag = "$type";

// Rebuilds containers member by member and copies other values whole. At each level
// {"$type":"A","x":1} becomes {"x":1,"$type":"A"}, which relies on Json keeping the order of
// insertion.
Json MoveRecursive(const Json& value) {
    Json moved = value.IsArray() ? Json::Array() : value.IsObject() ? Json::Object() : value;
    for (const Json& item : value.Items()) moved.Add(MoveRecursive(item));
    for (const auto& [key, member] : value.Members()) {
        if (key != TypeTag) moved.Set(key, MoveRecursive(member));
    }
    if (const Json* tag = value.Find(TypeTag)) moved.Set(TypeTag, *tag);
    return moved;
}

}  // namespace

void InMemoryLocalSaveAccess::ResetForRestart() {
    ++ResetForRestartCallCount;
    // With nothing stored, the current save stays in use.
    if (_rawJson.empty()) return;
    if (auto save = PlayerSaveData::Deserialize(_rawJson)) {
        save->InitializeRuntimeState();
        // Must be read before the next line, which moves the save away and leaves the pointer
        // null.
        _loadedSavedAt = save->SavedAt();
        _playerData = std::move(save);
    }
}

std::string SaveJsonFieldShuffle::MoveTypeMetadataLast(std::string_view json) {
    return json.empty() ? "" : MoveRecursive(Json::Parse(json)).Dump();
}

}  // namespace qm
