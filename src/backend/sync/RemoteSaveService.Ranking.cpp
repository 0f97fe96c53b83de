/*
 * Reads and publishes season scores and fetches other players' towns. UtcNowProvider decides the
 * current season, whose board comes from a stored cache or the backend, and a rank is worked out
 * by counting the scores above the player's own. An upload passes the sign-in, ban, aggregation
 * and throttle checks, then stamps score snapshots into the save and projects the entry to send
 * from it. The stamping helper is shared with the profile publication that follows a backup.
 */
#include "backend/sync/RemoteSaveService.h"
#include "backend/save/PublicProfileProjector.h"
#include "core/Error.h"
#include "core/Log.h"
#include "core/json/JsonFields.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/account/NicknameFilterLogic.h"
#include "logic/rank/TownRankSeasonLogic.h"
#include "logic/rank/TownScoreLogic.h"

namespace qm {
namespace {

struct LeaderboardCacheModel {
    std::string SeasonId;
    std::string FetchedAt;
    Leaderboard Entries;

    // The season is part of the test, so a new season drops the cached board at once, however
    // recent it is. A time that cannot be parsed makes it stale too.
    bool IsFresh(std::string_view seasonId, DateTime now) const {
        const auto fetchedAt = DateTime::TryParseUtc(FetchedAt);
        return SeasonId == seasonId && fetchedAt && now - *fetchedAt < RemoteSaveService::LeaderboardCacheTtl;
    }

    void Describe(JsonFields& fields) {
        fields("SeasonId", SeasonId);
        fields("FetchedAt", FetchedAt);
        fields("Entries", Entries);
    }
};

/// One that cannot be read is as good as one that is stale.
LeaderboardCacheModel LoadLeaderboardCache(std::string_view text) {
    try {
        return FromJson<LeaderboardCacheModel>(Json::TryParse(text).value_or(Json::Object()));
    } catch (const FormatError&) {
        return {};
    }
}

}  // namespace

Task<std::optional<Leaderboard>> RemoteSaveService::GetLeaderboardAsync(bool forceRefresh) {
    const DateTime now = UtcNowProvider();
    const std::string seasonId = TownRankSeasonLogic::GetSeasonId(now);
    // A forced refresh soon after the last successful read is treated as a normal one. It still
    // reaches the server if the cache is stale or of another season.
    if (!forceRefresh || now - _lastForceRefreshAt < ForceRefreshThrottle) {
        LeaderboardCacheModel cache = LoadLeaderboardCache(_bookkeeping->LeaderboardCache());
        if (cache.IsFresh(seasonId, now)) co_return std::move(cache.Entries);
    }
    auto rows = co_await _backend->ReadLeaderboardAsync(seasonId, LeaderboardLimit);
    // A failed read leaves the cache and the throttle as they were, and the caller gets nullopt,
    // not the stale board.
    if (rows) {
        _lastForceRefreshAt = now;
        _bookkeeping->SetLeaderboardCache(ToJsonText(LeaderboardCacheModel{seasonId, now.ToRoundTrip(), *rows}));
    }
    co_return rows;
}

Task<std::optional<Leaderboard>> RemoteSaveService::GetSeasonLeaderboardAsync(std::string seasonId) {
    if (seasonId.empty()) co_return Leaderboard();
    co_return co_await _backend->ReadLeaderboardAsync(seasonId, LeaderboardLimit);
}

Task<int> RemoteSaveService::GetSeasonRankAsync(std::string seasonId) {
    if (!IsOptedIn() || seasonId.empty()) co_return -1;
    const int above = co_await _backend->CountRankAboveAsync(seasonId, ComputeMySeasonScore(seasonId));
    // With 4 scores above, the answer is 5; with none it is 1. A failed count is negative and
    // stays -1, where adding 1 to -1 would give 0.
    co_return above < 0 ? -1 : above + 1;
}

Task<int> RemoteSaveService::GetMyRankAsync() {
    return GetSeasonRankAsync(TownRankSeasonLogic::GetSeasonId(UtcNowProvider()));
}

Task<int> RemoteSaveService::CountSeasonParticipantsAsync(std::string seasonId) {
    // Counting the scores above -1 takes in those of 0 as well.
    return _backend->CountRankAboveAsync(std::move(seasonId), -1);
}

Task<> RemoteSaveService::EnterSeasonAsync() {
    PlayerSaveData* save = _localSave->PlayerData();
    const std::string seasonId = TownRankSeasonLogic::GetSeasonId(UtcNowProvider());
    if (!save || !IsOptedIn() || seasonId.empty()) return {};
    const auto season = save->TownRank().GetOrCreateTownRankSeason(seasonId);
    if (season->Participation == RankParticipationState::NotEntered) {
        season->Participation = RankParticipationState::Entered;
        save->MarkDirty();
    }
    // The entry goes up at once, past the throttle only: the ban and aggregation checks still
    // apply.
    return UploadRankScoreAsync(true);
}

Task<> RemoteSaveService::UploadRankScoreAsync(bool isThrottleBypassed) {
    if (!IsOptedIn()) co_return;
    if (IsBanned()) {
        Log::Warning("[RemoteSave] 제재 계정 — 랭킹 점수 업로드를 건너뜁니다(ACCOUNT_BAN L3).");
        co_return;
    }
    const DateTime now = UtcNowProvider();
    if (TownRankSeasonLogic::IsInAggregationWindow(now)) co_return;
    if (!isThrottleBypassed && now - _lastRankUploadAt < RankUploadThrottle) co_return;

    PlayerSaveData* save = _localSave->PlayerData();
    const std::string seasonId = TownRankSeasonLogic::GetSeasonId(now);
    const auto season = save ? save->TownRank().FindTownRankSeason(seasonId) : nullptr;
    if (!season || season->Participation == RankParticipationState::NotEntered) co_return;
    if (Player.IsOwnershipEligibleProvider()) NicknameFilterLogic::EnsureDisplayTag(*save, CurrentUserId());

    const int fixedScore = FixedScoreProvider(*save);
    const std::string openSeasonId = StampSnapshotsAndResolveOpenSeason(*save, fixedScore, now);
    const auto entries = PublicProfileProjector::ProjectSeasons(*save, fixedScore, openSeasonId);
    if (const PublicSeasonEntryDto* entry = PublicProfileProjector::FindSeasonEntry(entries, seasonId)) {
        // Set before the wait, so a second call during the upload is throttled, and a failed
        // upload waits out the throttle as well.
        _lastRankUploadAt = now;
        co_await _backend->UploadSeasonScoreAsync(CurrentUserId(), *entry);
    }
}

Task<std::optional<VisitDataDto>> RemoteSaveService::GetVisitDataAsync(std::string targetUid) {
    if (targetUid.empty()) co_return std::nullopt;
    if (const auto held = _visitCacheByUid.find(targetUid); held != _visitCacheByUid.end()) co_return held->second;
    auto town = co_await _backend->ReadVisitDataAsync(targetUid);
    // Only a town that was read is kept, so a failure is asked for again, while a held town is
    // returned without another read.
    if (town) _visitCacheByUid[targetUid] = *town;
    co_return town;
}

std::string RemoteSaveService::StampSnapshotsAndResolveOpenSeason(PlayerSaveData& save, int fixedScore,
                                                                  DateTime utcNow) {
    const std::string openSeasonId =
        TownRankSeasonLogic::IsInAggregationWindow(utcNow) ? "" : TownRankSeasonLogic::GetSeasonId(utcNow);
    const auto season = openSeasonId.empty() ? nullptr : save.TownRank().FindTownRankSeason(openSeasonId);
    // Both results are taken before they are combined: written as one || expression, a stamped
    // season would skip the backfill.
    const bool hasStamped = season && TownRankSnapshotLogic::StampActiveSeason(*season, fixedScore);
    const bool hasBackfilled = TownRankSnapshotLogic::BackfillClosedSeasons(save, fixedScore, utcNow);
    // A profile publication can run this after the backup has gone out, so the mark lets a later
    // backup carry the new snapshots.
    if (hasStamped || hasBackfilled) save.MarkDirty();
    return openSeasonId;
}

// A player without a save scores 0, and one without an entry for the season gets a weekly score of
// 0.
int RemoteSaveService::ComputeMySeasonScore(std::string_view seasonId) const {
    const PlayerSaveData* save = _localSave->PlayerData();
    if (!save) return 0;
    const auto season = save->TownRank().FindTownRankSeason(seasonId);
    const bool isClosed = TownRankSeasonLogic::IsScoreClosed(seasonId, UtcNowProvider());
    const int fixed =
        TownRankSnapshotLogic::ResolveFixedScoreForSeason(season.get(), FixedScoreProvider(*save), isClosed);
    return TownScoreLogic::ComputeSeasonScore(fixed, season ? season->WeeklyScore : 0);
}

}  // namespace qm
