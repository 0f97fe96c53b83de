#pragma once

namespace qm {

class PlayerSaveData;

/// Brings a document just read up to date: runs, in order, each migration that lies after one schema version and not
/// after the other.
void MigrateSave(PlayerSaveData& save, int fromSchemaVersion, int toSchemaVersion);

}  // namespace qm
