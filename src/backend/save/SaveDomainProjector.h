#pragma once

#include <string>
#include <string_view>

#include "backend/save/SaveRecords.h"

namespace qm {

class ILocalSaveAccess;
class PlayerSaveData;

/// Turns the save into its cloud documents, and those into a save again.
namespace SaveDomainProjector {

/// In the order of `SaveDomain`.
SaveDocuments Project(const PlayerSaveData& save, SaveDomainFlags domains);
SaveMetaDto CreateMeta(const PlayerSaveData& save, std::string csRevision, std::string deviceId, std::string deviceName,
                       std::string language);

/// False for no documents, and for any that a newer game wrote.
bool CanRestore(const SaveDocuments& domains);
/// Replaces the whole local save; a domain without a document gets its defaults. Throws for a document that is not
/// JSON, before anything is changed.
bool TryRestore(ILocalSaveAccess& localSave, const SaveDocuments& domains);
/// The stored save that the documents make, as TryRestore writes it. Throws for a document that is not JSON.
std::string ToStoredSave(const SaveDocuments& domains);

/// The name of a domain's one long list, which the cloud keeps in pages. Empty if it has none.
std::string_view ShardArrayField(SaveDomain domain);

}  // namespace SaveDomainProjector
}  // namespace qm
