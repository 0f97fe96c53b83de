/*
 * Turns a name into an instance of the listed template under the spawn root and files it in a map
 * by a rising number. Callers keep that number to move or remove the instance; timers hold it too,
 * instead of the object itself. Removal by number, by name or of everything destroys the object
 * and drops its map entry together.
 */
#include "town/edit/display/TownEditWorldUISpawner.h"

#include <algorithm>

#include "core/Log.h"
#include "core/text/Strings.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"

namespace qm {

QM_COMPONENT(TownEditWorldUISpawner);

void TownEditWorldUISpawner::PrefabEntry::Bind(Fields& fields) {
    fields.Value("_prefabName", PrefabName);
    fields.Value("_prefab", Prefab);
    fields.Value("_defaultLifeTime", DefaultLifeTime);
}

void TownEditWorldUISpawner::Bind(Fields& fields) {
    fields.Required("_spawnRoot", _spawnRoot);
    fields.Records("_prefabEntry", _prefabEntries);
}

/// None, with a warning that says why. A later entry replaces an earlier one.
const TownEditWorldUISpawner::PrefabEntry* TownEditWorldUISpawner::FindEntry(std::string_view prefabName) const {
    // The search runs from the back, which is what lets a later entry win. The result points into
    // the entry list, so it holds as long as that list is unchanged.
    const auto entry =
        std::ranges::find(_prefabEntries.rbegin(), _prefabEntries.rend(), prefabName, &PrefabEntry::PrefabName);
    if (IsBlank(prefabName)) {
        Log::Warning("[TownEditWorldUISpawner] PrefabName is empty.");
    } else if (entry == _prefabEntries.rend()) {
        Log::Warning("[TownEditWorldUISpawner] Prefab mapping not found. PrefabName={}", prefabName);
    } else if (!entry->Prefab) {
        Log::Warning("[TownEditWorldUISpawner] Prefab is null. PrefabName={}", prefabName);
    } else {
        return &*entry;
    }
    return nullptr;
}

std::optional<int> TownEditWorldUISpawner::Spawn(std::string_view prefabName, Vec3 worldPosition,
                                                 std::optional<Seconds> lifeTime) {
    const PrefabEntry* entry = FindEntry(prefabName);
    if (!entry) return std::nullopt;
    const auto instance = entry->Prefab->Instantiate(_spawnRoot);
    instance->SetPosition(worldPosition);
    const int handle = _nextHandle++;
    _spawnedInstanceByHandle[handle] = {entry->PrefabName, instance};
    // With an entry default of 3, no argument gives a timer of 3 seconds, while an explicit 0
    // overrides the default and starts no timer.
    if (const Seconds life = lifeTime.value_or(entry->DefaultLifeTime); life > 0) DespawnAfter(handle, life);
    return handle;
}

Routine TownEditWorldUISpawner::DespawnAfter(int handle, Seconds lifeTime) {
    co_await Delay(lifeTime);
    // If the instance was removed earlier, its number is no longer in the map, and as numbers
    // aren't reused this cannot hit a newer instance.
    Despawn(handle);
}

Handle<SceneObject> TownEditWorldUISpawner::TryGetSpawnedInstance(int handle) const {
    const auto found = _spawnedInstanceByHandle.find(handle);
    return found == _spawnedInstanceByHandle.end() ? nullptr : found->second.Instance;
}

bool TownEditWorldUISpawner::TrySetPosition(int handle, Vec3 worldPosition) {
    const auto instance = TryGetSpawnedInstance(handle);
    if (instance) instance->SetPosition(worldPosition);
    return static_cast<bool>(instance);
}

bool TownEditWorldUISpawner::Despawn(int handle) {
    DestroyObject(TryGetSpawnedInstance(handle));
    return _spawnedInstanceByHandle.erase(handle) > 0;
}

int TownEditWorldUISpawner::DespawnByPrefabName(std::string_view prefabName) {
    // The predicate destroys the object while the map entry still holds its handle; the entry goes
    // once it returns true.
    return static_cast<int>(std::erase_if(_spawnedInstanceByHandle, [&](const auto& spawned) {
        const auto& [name, instance] = spawned.second;
        if (name == prefabName) DestroyObject(instance);
        return name == prefabName;
    }));
}

// Takes the first entry afresh each round, because Despawn erases it and would invalidate a
// running iterator.
void TownEditWorldUISpawner::DespawnAll() {
    while (!_spawnedInstanceByHandle.empty()) Despawn(_spawnedInstanceByHandle.begin()->first);
}

}  // namespace qm
