#pragma once

#include <optional>

#include "backend/PublicRecords.h"
#include "backend/save/SaveRecords.h"
#include "platform/cloud/Document.h"

/// The stored form of a backup's summary and of a player's public documents. Reading throws for a field of the wrong
/// kind.
namespace qm::PlayerDocuments {

Json ToMetaMap(const SaveMetaDto& meta);
SaveMetaDto FromMetaMap(const Json& fields);

/// Without its seasons and its town, which are documents of their own.
Json ToProfileMap(const PublicProfileDto& profile);

Json ToSeasonMap(const PublicSeasonEntryDto& entry);
/// None for an entry that lies under no profile.
std::optional<LeaderboardEntryDto> BuildLeaderboardEntry(const Document& entry);

Json ToVisitMap(const VisitDataDto& visit);
VisitDataDto FromVisitMap(const Json& fields);

}  // namespace qm::PlayerDocuments
