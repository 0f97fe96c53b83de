#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/Log.h"
#include "core/json/JsonFields.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveMigrations.h"

/// A text is either refused as malformed, or loads, as the game loads it, domain by domain, into a save that is stable:
/// written, read whole and repaired again, it gives the same text. Only a domain that cannot be read alone, or that a
/// save of this schema lacks, counts as lost.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    Log::SetFilter(LogLevel::Off);
    if (!GameDataContainer::IsInitialized()) GameDataContainer::Initialize();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<PlayerSaveData> save;
    std::vector<PlayerSaveData::UnreadableDomain> unreadable;
    try {
        save = PlayerSaveData::DeserializeByDomain(text, unreadable);
        if (!save) return 0;
        // A domain is dropped only if it cannot be read on its own.
        const Json root = Json::Parse(text);
        const bool isThisSchema =
            root.IsObject() && root["_meta"]["_schemaVersion"].IntOr(0) == PlayerSaveData::SaveSchemaVersion;
        for (const SaveDomain domain : EnumValues<SaveDomain>()) {
            const std::string_view key = SaveDomainRootKeys::ForDomain(domain);
            PlayerSaveData alone;
            bool reads = !isThisSchema || root.Contains(key);
            try {
                ReadJson(root[key], alone.GetDomain(domain));
            } catch (const FormatError&) {
                reads = false;
            }
            if (reads == std::ranges::any_of(unreadable, [&](const auto& bad) { return bad.Domain == domain; })) {
                std::abort();
            }
        }
        MigrateSave(*save, save->SchemaVersion(), PlayerSaveData::SaveSchemaVersion);
    } catch (const FormatError&) {
        return 0;
    }
    save->InitializeRuntimeState();
    for (const auto& event : save->LiveOps().LiveOpsEvents()) {
        if (!event->Progress) continue;
        event->Progress->MarkRewardsCollected();
        if (!event->Progress->CollectMissedRewards().empty()) std::abort();
    }

    const std::string written = save->Serialize();
    const auto reread = PlayerSaveData::Deserialize(written);
    reread->InitializeRuntimeState();
    if (reread->Serialize() != written) std::abort();
    return 0;
}
