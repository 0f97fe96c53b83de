#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/savedata/SaveDomain.h"

// The cloud's copy of a save: one document for each domain, and a summary that is read first.
namespace qm {

struct SaveDomainDocumentDto {
    SaveDomain Domain = SaveDomain::Currency;
    int SchemaVersion = 0;
    /// The domain's object as compact text. Empty stands for an empty object.
    std::string Json{};

    bool operator==(const SaveDomainDocumentDto&) const = default;
};

using SaveDocuments = std::vector<SaveDomainDocumentDto>;

/// The summary of a backup.
struct SaveMetaDto {
    /// The save's own stamp when it was backed up. It tells one backup from another, and is compared as text.
    std::string SavedAt{};
    int SaveSchemaVersion = 0;
    /// Customer service changes this when it edits the backup; a device only carries it along.
    std::string CsRevision{};
    int Level = 0;
    int CatCount = 0;
    std::string Nickname{};
    std::string LastBackupDeviceId{};
    std::string LastBackupDeviceName{};
    std::string Language{};

    bool operator==(const SaveMetaDto&) const = default;
};

/// The answer to a request for the summary. No answer must never pass for no backup, which any save may replace.
struct SaveMetaRead {
    bool IsSuccess = false;
    /// After a success, none means that the player has no backup.
    std::optional<SaveMetaDto> Meta{};
};

}  // namespace qm
