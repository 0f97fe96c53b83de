#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

/// What the cloud sync must remember about this device. It is kept beside the save and not in it, so that a restore
/// leaves it alone. Writing a text does not flush the preferences; the other writes do.
namespace RemoteSaveBookkeeping {

/// The "savedAt" of the server's copy as this device last saw it; empty if it never did.
std::string LastSeenServerSavedAt();
void SetLastSeenServerSavedAt(std::string value);
/// That copy's customer-service revision.
std::string LastSeenCsRevision();
void SetLastSeenCsRevision(std::string value);
std::string LastSyncPointAt();
void SetLastSyncPointAt(std::string value);
std::string LeaderboardCache();
void SetLeaderboardCache(std::string value);

/// A choice between the local and the server's save is still open.
bool OptInResolvePending();
void SetOptInResolvePending(bool value);

/// Mail claims sent to the server whose attachments are not in the save yet. An id is on the disk before its claim is
/// sent; its removal is not flushed, so that it reaches the disk in the one write that holds the claim's attachments.
std::vector<std::string> GetPendingMailClaimIds();
/// Whether the id is on the disk now: false for an empty id and when the store cannot be written, as on a full disk,
/// where the claim must not be sent.
bool AddPendingMailClaimId(std::string_view mailId);
void RemovePendingMailClaimId(std::string_view mailId);

/// Does not flush.
void ClearAll();

}  // namespace RemoteSaveBookkeeping

}  // namespace qm
