/*
 * Spawns short-lived effects at points in the world and keeps what it learns about each name. A
 * request runs through `TrySpawn`, which turns the name into an entry, loads the template if the
 * entry has none, places a copy under the shared spawn root and sets when that copy is destroyed.
 * A name that fails to load goes into a set that stops later requests early. The region-open
 * effect takes its own path, with one kept instance that is moved and restarted. `Awake` fills the
 * name map and makes sure of the spawn root, so it comes before any spawning.
 */
#include "town/worldui/TownWorldParticleSystem.h"

#include <algorithm>

#include "core/Log.h"
#include "core/text/Strings.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"

namespace qm {
namespace {

constexpr float DefaultFireworkLifeTime = 2.5f;
constexpr float DefaultCoinPopLifeTime = 1.8f;
constexpr float FallbackLifeTime = 3;

TemplateRef LoadEffect(std::string_view particleName) {
    return Template::Load(fmt::format("{}/{}", TownWorldParticleSystem::DefaultParticleResourceRoot, particleName));
}

// The slowest particle system decides: a duration of 1, a delay of 0.5 and a longest lifetime of 1
// give 2.5 seconds. Looping systems have no end and are left out, so an effect made only of them
// gets the fallback of 3.
float CalculateParticleLifeTime(const SceneObject& effect) {
    float longest = 0;
    for (const auto& particles : effect.GetComponentsInChildren<ParticleSystem>(Inactive::Include)) {
        const ParticleSettings& settings = particles->Settings();
        if (!settings.Loops)
            longest = std::max(longest, settings.Duration + settings.StartDelay + settings.Lifetime.Max);
    }
    return longest > 0 ? longest : FallbackLifeTime;
}

/// It is in its place before it throws its first particle.
Handle<SceneObject> InstantiateAt(const Template& effect, const Handle<SceneObject>& parent, Vec2 worldPosition) {
    return effect.Instantiate(parent, [local = parent->InverseTransformPoint(worldPosition)](SceneObject& instance) {
        instance.SetLocalPosition(local);
        instance.SetLocalScale(1);
    });
}

}  // namespace

QM_COMPONENT(TownWorldParticleSystem);

Handle<TownWorldParticleSystem> TownWorldParticleSystem::FindOrCreateInstance() {
    const auto existing = Scenes::FindComponent<TownWorldParticleSystem>();
    return existing ? existing
                    : SceneObject::Create("TownWorldParticleSystem")->AddComponent<TownWorldParticleSystem>();
}

void TownWorldParticleSystem::ParticleEntry::Bind(Fields& fields) {
    fields.Value("_particleName", ParticleName);
    fields.Value("_prefab", Prefab);
    fields.Value("_defaultLifeTime", DefaultLifeTime);
}

void TownWorldParticleSystem::Bind(Fields& fields) {
    fields.Value("_fireworkDurationSeconds", _fireworkDurationSeconds);
    fields.Optional("_spawnRoot", _spawnRoot);
    fields.Records("_particleEntry", _particleEntries);
    fields.Value("_regionOpenPrefab", _regionOpenPrefab);
}

void TownWorldParticleSystem::Awake() {
    if (!_spawnRoot) _spawnRoot = SceneObject::Create("TownWorldParticleRoot", this);
    // The map holds copies, so a template loaded later is kept in the map and not in
    // `_particleEntries`. If two entries share a name, the later one wins.
    for (const ParticleEntry& entry : _particleEntries) _particleEntryByName[entry.ParticleName] = entry;
}

TownWorldParticleSystem::ParticleEntry& TownWorldParticleSystem::EntryFor(std::string_view particleName) {
    // This lifetime counts only for a name that is not yet in the map. A registered firework keeps
    // its own value, even 0.
    const float lifeTime = particleName == FireworkParticleName  ? DefaultFireworkLifeTime
                           : particleName == CoinPopParticleName ? DefaultCoinPopLifeTime
                                                                 : FallbackLifeTime;
    const std::string name(particleName);
    // `try_emplace` leaves an existing entry as it is. The returned reference stays valid while
    // other names are added, because a `std::map` does not move its nodes.
    return _particleEntryByName.try_emplace(name, ParticleEntry{name, nullptr, lifeTime}).first->second;
}

bool TownWorldParticleSystem::TrySpawn(std::string_view particleName, Vec2 worldPosition, Seconds lifeTime) {
    if (IsBlank(particleName)) {
        Log::Warning("[TownWorldParticleSystem] ParticleName is empty.");
        return false;
    }
    // Tested before the entry is looked up, so a name that failed once costs neither another load
    // nor another warning.
    if (_missingParticleNames.contains(particleName)) return false;

    ParticleEntry& entry = EntryFor(particleName);
    if (!entry.Prefab) entry.Prefab = LoadEffect(particleName);
    if (!entry.Prefab) {
        _missingParticleNames.emplace(particleName);
        Log::Warning(
            "[TownWorldParticleSystem] Particle prefab not found. ParticleName={} (이후 이 이름의 요청은 조용히 "
            "무시합니다)",
            particleName);
        return false;
    }
    const auto effect = InstantiateAt(*entry.Prefab, _spawnRoot, worldPosition);
    // With -1, an unregistered firework gets 2.5 seconds, while an entry whose default is 0 is
    // measured from the new instance, which is why the instance is made first. A lifetime of 0
    // passes both tests and no destruction is scheduled.
    if (lifeTime < 0) lifeTime = entry.DefaultLifeTime > 0 ? entry.DefaultLifeTime : CalculateParticleLifeTime(*effect);
    if (lifeTime > 0) effect->DestroyAfter(lifeTime);
    return true;
}

bool TownWorldParticleSystem::PlayRegionOpen(Vec2 worldPosition) {
    if (!_regionOpenInstance) {
        // Unlike in `TrySpawn`, a failed load is not remembered here, so each call tries again and
        // warns again.
        const TemplateRef prefab = _regionOpenPrefab ? _regionOpenPrefab : LoadEffect(RegionOpenParticleName);
        if (!prefab) {
            Log::Warning("[TownWorldParticleSystem] RegionOpen prefab not found: {}", RegionOpenParticleName);
            return false;
        }
        _regionOpenInstance = InstantiateAt(*prefab, _spawnRoot, worldPosition);
    }
    // A reused instance still stands where it last played, so it is moved before its particles
    // restart.
    _regionOpenInstance->SetPosition(worldPosition);
    for (const auto& particles : _regionOpenInstance->GetComponentsInChildren<ParticleSystem>(Inactive::Include)) {
        particles->Restart();
    }
    return true;
}

}  // namespace qm
