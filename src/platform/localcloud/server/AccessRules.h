#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/localcloud/server/DocumentStore.h"

/// What a game may do with documents. `caller` is the uid in its token, and empty when nobody is signed in.
namespace qm::AccessRules {

/// How much one document may hold, so that whatever is stored can be read back, and a list of others' documents
/// stays small for everybody who reads it.
struct WriteLimits {
    /// A whole document as it is stored, the hosted database's own limit. A backup's page of 400 cats is a tenth.
    std::int64_t MaxDocumentBytes = 1 << 20;
    /// A field of a public document, save the town and cats of a visit. A representative cat takes about 100.
    std::int64_t MaxPublicFieldBytes = 1024;
};

/// When a week of the ranking takes scores.
struct RankWeek {
    DateTime Start;
    /// From here the week's ranks are settled: no entry may join or rise.
    DateTime ScoreClose;
};

/// What the game's tables and rules allow, which the server is deployed with. Each is asked as a write is judged, so
/// that the server knows the tables that the game has loaded.
struct GameTables {
    /// A ranking week that the tables know.
    std::optional<RankWeek> (*Week)(std::string_view seasonId) = nullptr;
    /// How many cats and objects a town can hold at most, and whether a region is one of the town's.
    int (*MostCats)() = nullptr;
    int (*MostPlacements)() = nullptr;
    bool (*HasRegion)(int regionIndex) = nullptr;
    /// The form of a nickname that the nickname search matches.
    std::string (*NicknameKey)(std::string_view nickname) = nullptr;
    /// The tag shown after a player's nickname, which is made from the uid.
    std::string (*DisplayTag)(std::string_view uid) = nullptr;
};

/// Until the game's tables are deployed, the server knows no week, no region, no room for a cat or an object and no
/// player's tag.
void Deploy(const GameTables& tables);

bool MayRead(std::string_view caller, const DocumentPath& path, const Json& fields);
/// A query is allowed only if all that it could ever find may be read.
bool MayQuery(std::string_view caller, const DocumentQuery& query);
/// A document is refused too if it nests deeper than JSON is read, or passes the limits. `store` is what the server
/// holds before the write, at the server's time.
bool MayWrite(std::string_view caller, const WriteBatch::Write& write, const DocumentStore& store, bool isBanned,
              const WriteLimits& limits);

/// Whether a ban is in force now.
bool IsBanned(const DocumentStore& store, std::string_view uid);

}  // namespace qm::AccessRules
