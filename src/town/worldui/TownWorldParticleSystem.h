#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/templates/Template.h"

namespace qm {

/// Plays one-shot effects in the town, by name: a registered template, or else the one of that name under
/// `DefaultParticleResourceRoot`.
class TownWorldParticleSystem final : public Component {
public:
    static constexpr std::string_view FireworkParticleName = "pfb_world_firework_1shot";
    static constexpr std::string_view CoinPopParticleName = "pfb_world_heart_pop_1shot";
    static constexpr std::string_view RegionOpenParticleName = "pfb_world_region_open_1shot";
    static constexpr std::string_view DefaultParticleResourceRoot = "Gameplay/Prefab/Particle/World";

    static Handle<TownWorldParticleSystem> FindOrCreateInstance();

    bool PlayFirework(Vec2 worldPosition) { return TrySpawn(FireworkParticleName, worldPosition); }
    bool PlayCoinPop(Vec2 worldPosition) { return TrySpawn(CoinPopParticleName, worldPosition); }
    /// There is one such effect, which starts afresh at each new place.
    bool PlayRegionOpen(Vec2 worldPosition);
    /// A negative lifetime is the effect's own, and 0 is for ever. An unknown name is reported once.
    bool TrySpawn(std::string_view particleName, Vec2 worldPosition, Seconds lifeTime = -1);

    float FireworkDurationSeconds() const { return _fireworkDurationSeconds; }

private:
    struct ParticleEntry {
        void Bind(Fields& fields);

        std::string ParticleName;
        TemplateRef Prefab;
        /// Without one, it lasts as long as its particles.
        float DefaultLifeTime = 0;
    };

    void Bind(Fields& fields) override;
    void Awake() override;
    ParticleEntry& EntryFor(std::string_view particleName);

    float _fireworkDurationSeconds = 2.5f;
    Handle<SceneObject> _spawnRoot;
    std::vector<ParticleEntry> _particleEntries;
    TemplateRef _regionOpenPrefab;

    std::map<std::string, ParticleEntry, std::less<>> _particleEntryByName;
    std::set<std::string, std::less<>> _missingParticleNames;
    Handle<SceneObject> _regionOpenInstance;
};

}  // namespace qm
