#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/Error.h"
#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveMigrations.h"

/// A text is either refused as malformed, or loads into a save that is stable: written, read and repaired again, it
/// gives the same text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qm;
    Log::SetFilter(LogLevel::Off);
    if (!GameDataContainer::IsInitialized()) GameDataContainer::Initialize();

    std::unique_ptr<PlayerSaveData> save;
    try {
        save = PlayerSaveData::Deserialize({reinterpret_cast<const char*>(data), size});
        if (!save) return 0;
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
