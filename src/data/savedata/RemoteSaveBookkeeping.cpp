/*
 * Keeps notes about the remote save in Preferences, one key for each, with no copy in memory:
 * every getter reads the store again. The pending mail claims are a list folded into one string,
 * which is unfolded, edited and stored whole at each change. Marking an opt-in and adding a claim
 * also flush at once; the other writes here ask for no flush.
 */
#include "data/savedata/RemoteSaveBookkeeping.h"

#include "core/text/Strings.h"
#include "data/savedata/RecordUtils.h"
#include "engine/Preferences.h"

namespace qm {

namespace RemoteSaveBookkeeping {
namespace {

// These names are the link to values already stored; a renamed key would no longer find its old
// value.
constexpr std::string_view LastSeenServerSavedAtKey = "Quiltmoor_LastSeenServerSavedAt";
constexpr std::string_view LastSeenCsRevisionKey = "Quiltmoor_LastSeenCsRevision";
constexpr std::string_view LastSyncPointAtKey = "Quiltmoor_LastSyncPointAt";
constexpr std::string_view LeaderboardCacheKey = "Quiltmoor_LeaderboardCache";
constexpr std::string_view OptInResolvePendingKey = "Quiltmoor_OptInResolvePending";
constexpr std::string_view PendingMailClaimIdsKey = "Quiltmoor_PendingMailClaimIds";

void StorePendingMailClaimIds(const std::vector<std::string>& ids) {
    if (ids.empty()) {
        Preferences::DeleteKey(PendingMailClaimIdsKey);
    } else {
        // The newline is the separator, so an id that held one would come back as two.
        Preferences::SetString(PendingMailClaimIdsKey, Join(ids, "\n"));
    }
}

}  // namespace

std::string LastSeenServerSavedAt() {
    return Preferences::GetString(LastSeenServerSavedAtKey);
}

void SetLastSeenServerSavedAt(std::string value) {
    Preferences::SetString(LastSeenServerSavedAtKey, std::move(value));
}

std::string LastSeenCsRevision() {
    return Preferences::GetString(LastSeenCsRevisionKey);
}

void SetLastSeenCsRevision(std::string value) {
    Preferences::SetString(LastSeenCsRevisionKey, std::move(value));
}

std::string LastSyncPointAt() {
    return Preferences::GetString(LastSyncPointAtKey);
}

void SetLastSyncPointAt(std::string value) {
    Preferences::SetString(LastSyncPointAtKey, std::move(value));
}

std::string LeaderboardCache() {
    return Preferences::GetString(LeaderboardCacheKey);
}

void SetLeaderboardCache(std::string value) {
    Preferences::SetString(LeaderboardCacheKey, std::move(value));
}

bool OptInResolvePending() {
    return Preferences::GetBool(OptInResolvePendingKey);
}

void SetOptInResolvePending(bool value) {
    Preferences::SetBool(OptInResolvePendingKey, value);
    Preferences::Flush();
}

std::vector<std::string> GetPendingMailClaimIds() {
    const std::string text = Preferences::GetString(PendingMailClaimIdsKey);
    // Empty text is handled apart from Split, so that no claims means an empty list.
    return text.empty() ? std::vector<std::string>() : Split(text, '\n');
}

bool AddPendingMailClaimId(std::string_view mailId) {
    if (mailId.empty()) return false;
    auto ids = GetPendingMailClaimIds();
    if (AddUnique(ids, std::string(mailId))) StorePendingMailClaimIds(ids);
    // An id added before may still wait for a flush that failed.
    return Preferences::Flush();
}

void RemovePendingMailClaimId(std::string_view mailId) {
    auto ids = GetPendingMailClaimIds();
    if (mailId.empty() || ids.empty()) return;
    std::erase(ids, mailId);
    // Once the last id is gone this deletes the key instead of storing empty text.
    StorePendingMailClaimIds(ids);
}

void ClearAll() {
    // A key added above must join this list too, or its value outlives the clearing.
    for (const auto key : {LastSeenServerSavedAtKey, LastSeenCsRevisionKey, LastSyncPointAtKey, LeaderboardCacheKey,
                           OptInResolvePendingKey, PendingMailClaimIdsKey}) {
        Preferences::DeleteKey(key);
    }
}

}  // namespace RemoteSaveBookkeeping

}  // namespace qm
