/*
 * Stores backups and public profiles by uid and builds leaderboards from the profiles on each
 * request. A backup is a meta record plus one document per domain, and uploads merge into what is
 * held. Season scores live inside the public profile, so uploading a profile and uploading a score
 * touch the same record.
 */
#include "backend/fake/FakeSaveBackend.h"

#include <algorithm>

#include "backend/save/PublicProfileProjector.h"

namespace qm {

void FakeSaveBackend::SetServerState(const std::string& uid, std::optional<SaveMetaDto> meta,
                                     const SaveDocuments& domains) {
    if (uid.empty()) return;
    // No meta leaves the held one in place, so a test can change the domains alone.
    if (meta) _metaByUid[uid] = std::move(*meta);
    // Replaces domain by domain: two documents sent over a backup of five leave the other three as
    // they were.
    for (const SaveDomainDocumentDto& document : domains) _domainsByUid[uid][document.Domain] = document;
}

std::optional<SaveMetaDto> FakeSaveBackend::GetServerMeta(const std::string& uid) const {
    return _metaByUid.contains(uid) ? std::optional(_metaByUid.at(uid)) : std::nullopt;
}

bool FakeSaveBackend::HasAnyDataFor(const std::string& uid) const {
    return _metaByUid.contains(uid) || _domainsByUid.contains(uid) || _profileByUid.contains(uid);
}

Task<SaveMetaRead> FakeSaveBackend::ReadMetaAsync(std::string uid) {
    // A player without a backup gives true with no meta, which differs from the default result of
    // a refused read.
    co_return Refuses(uid) ? SaveMetaRead() : SaveMetaRead{true, GetServerMeta(uid)};
}

Task<SaveDocuments> FakeSaveBackend::DownloadSaveAsync(std::string uid) {
    SaveDocuments domains;
    // A failure and a missing backup both give an empty list here; ReadMetaAsync is the call that
    // tells them apart.
    if (!ForceFailure && _domainsByUid.contains(uid)) {
        for (const auto& [domain, document] : _domainsByUid.at(uid)) domains.push_back(document);
    }
    co_return domains;
}

Task<bool> FakeSaveBackend::UploadSaveAsync(std::string uid, SaveDocuments domains, SaveMetaDto meta) {
    ++UploadSaveCallCount;
    if (Refuses(uid)) co_return false;
    SetServerState(uid, std::move(meta), domains);
    co_return true;
}

Task<bool> FakeSaveBackend::UploadPublicProfileAsync(std::string uid, PublicProfileDto profile) {
    if (Refuses(uid)) co_return false;
    // Replaces the seasons as well, so a score uploaded earlier is lost unless the new profile
    // contains it.
    _profileByUid[uid] = std::move(profile);
    co_return true;
}

Task<bool> FakeSaveBackend::UploadSeasonScoreAsync(std::string uid, PublicSeasonEntryDto seasonEntry) {
    if (Refuses(uid)) co_return false;
    // Creates a profile if there is none. The player then appears on that season's leaderboard
    // with the profile's default name and looks.
    auto& seasons = _profileByUid[uid].Seasons;
    // Overwrites the entry of the same season or appends one, so repeated uploads do not give a
    // player two entries for it.
    const auto held = std::ranges::find(seasons, seasonEntry.SeasonId, &PublicSeasonEntryDto::SeasonId);
    (held == seasons.end() ? seasons.emplace_back() : *held) = std::move(seasonEntry);
    co_return true;
}

Task<std::optional<Leaderboard>> FakeSaveBackend::ReadLeaderboardAsync(std::string seasonId, int limit) {
    ++ReadLeaderboardCallCount;
    if (ForceFailure) co_return std::nullopt;
    Leaderboard rows = RowsOf(seasonId);
    // Ranks all rows before the cut, so the limit drops the lowest. Equal scores come in no fixed
    // order.
    std::ranges::sort(rows, std::greater(), &LeaderboardEntryDto::Score);
    if (limit > 0 && std::ssize(rows) > limit) rows.resize(limit);
    co_return rows;
}

Task<int> FakeSaveBackend::CountRankAboveAsync(std::string seasonId, int myScore) {
    if (ForceFailure) co_return -1;
    // Ties are not above: with rows of 50, 40 and 40, a score of 40 gives 1.
    const auto isAbove = [myScore](const LeaderboardEntryDto& row) { return row.Score > myScore; };
    co_return static_cast<int>(std::ranges::count_if(RowsOf(seasonId), isAbove));
}

Task<std::optional<VisitDataDto>> FakeSaveBackend::ReadVisitDataAsync(std::string uid) {
    if (ForceFailure || !_profileByUid.contains(uid)) co_return std::nullopt;
    co_return _profileByUid.at(uid).Visit;
}

Task<bool> FakeSaveBackend::DeleteAllAsync(std::string uid) {
    // Deleting a player who has no data succeeds too.
    if (Refuses(uid)) co_return false;
    _metaByUid.erase(uid);
    _domainsByUid.erase(uid);
    _profileByUid.erase(uid);
    co_return true;
}

Leaderboard FakeSaveBackend::RowsOf(const std::string& seasonId) const {
    Leaderboard rows;
    for (const auto& [uid, profile] : _profileByUid) {
        // Needed because ProjectLeaderboardEntry falls back to the fixed score, which would rank
        // players who have no entry for the season.
        if (PublicProfileProjector::FindSeasonEntry(profile.Seasons, seasonId)) {
            rows.push_back(PublicProfileProjector::ProjectLeaderboardEntry(uid, profile, seasonId));
        }
    }
    return rows;
}

}  // namespace qm
