#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/tasks/Routine.h"
#include "engine/templates/Template.h"

namespace qm {

/// Puts templates on a canvas in the town, by the names that it lists: `<prefabEntry prefabName=".." prefab=".."/>`.
class TownEditWorldUISpawner final : public Component {
public:
    /// Gives a handle, which is never given again. Without a life time the entry's own holds; 0 is for ever.
    std::optional<int> Spawn(std::string_view prefabName, Vec3 worldPosition, std::optional<Seconds> lifeTime = {});
    Handle<SceneObject> TryGetSpawnedInstance(int handle) const;
    bool TrySetPosition(int handle, Vec3 worldPosition);
    bool Despawn(int handle);
    /// Gives how many there were.
    int DespawnByPrefabName(std::string_view prefabName);
    void DespawnAll();

private:
    struct PrefabEntry {
        void Bind(Fields& fields);

        std::string PrefabName;
        TemplateRef Prefab;
        Seconds DefaultLifeTime = 0;
    };
    struct SpawnedInstance {
        std::string PrefabName;
        Handle<SceneObject> Instance;
    };

    void Bind(Fields& fields) override;
    void OnDestroy() override { DespawnAll(); }

    const PrefabEntry* FindEntry(std::string_view prefabName) const;
    Routine DespawnAfter(int handle, Seconds lifeTime);

    /// A world canvas, or an object on one.
    Handle<SceneObject> _spawnRoot;
    std::vector<PrefabEntry> _prefabEntries;

    std::map<int, SpawnedInstance> _spawnedInstanceByHandle;
    int _nextHandle = 1;
};

/// A spawned template that is wanted on and off, as its root's component.
template <class Cell>
class SpawnedWorldUi {
public:
    /// Spawns it unless it is there. None when that fails.
    Handle<Cell> Ensure(const Handle<TownEditWorldUISpawner>& spawner, std::string_view prefabName) {
        if (_cell) return _cell;
        Clear();
        _spawner = spawner;
        _handle = spawner->Spawn(prefabName, Vec3(0), 0);
        if (_handle) _cell = spawner->TryGetSpawnedInstance(*_handle)->template GetComponent<Cell>();
        return _cell;
    }

    void Clear() {
        if (_spawner && _handle) _spawner->Despawn(*_handle);
        *this = {};
    }

private:
    Handle<TownEditWorldUISpawner> _spawner;
    std::optional<int> _handle;
    Handle<Cell> _cell;
};

}  // namespace qm
