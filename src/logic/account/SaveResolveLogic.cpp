/*
 * Picks which save wins through an ordered list of tests in which the first match decides. The
 * other methods work out two of its inputs: whether the local save has fallen behind, and whether
 * it has changed since the last sync.
 */
#include "logic/account/SaveResolveLogic.h"

#include <cstdint>

#include "core/time/DateTime.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/rank/TownScoreLogic.h"

namespace qm {
namespace {

bool IsEmpty(int level, int catCount) {
    return level <= 1 && catCount <= 0;
}

}  // namespace

QM_RULE_OBJECT(SaveResolveLogic, SaveResolve);

ResolveDecision SaveResolveLogic::Decide(const SaveResolveInput& input) {
    if (!input.HasRemote) return ResolveDecision::NoRemote;
    // A device that has never seen a server copy has no revision to compare with, and a mere
    // difference there must not pass for a customer service edit.
    const bool hasSeenServer = !input.LastSeenServerSavedAt.empty();
    if (hasSeenServer && input.RemoteCsRevision != input.LastSeenCsRevision) return ResolveDecision::CsForced;
    // Comes before the time test, so a local save that was lost is put to the player even when the
    // server copy has not changed.
    if (input.LocalIsEmptyOrRegressed) return ResolveDecision::Branch;
    if (input.RemoteSavedAt == input.LastSeenServerSavedAt) return ResolveDecision::LocalOnly;
    return input.LocalDirtySinceSyncPoint ? ResolveDecision::Branch : ResolveDecision::FastForward;
}

bool SaveResolveLogic::IsLocalEmptyOrRegressed(int localLevel, int localCatCount, int remoteLevel, int remoteCatCount) {
    if (IsEmpty(localLevel, localCatCount) && !IsEmpty(remoteLevel, remoteCatCount)) return true;
    // Regressed means less than half the server's level: against 21, level 10 gives 20 < 21 and
    // counts, while 11 gives 22 and does not. The product is 64-bit so that a large level cannot
    // overflow.
    return remoteLevel > 0 && std::int64_t{localLevel} * RegressionLevelFactor < remoteLevel;
}

bool SaveResolveLogic::EvaluateLocalEmptyOrRegressed(const PlayerSaveData* save, int remoteLevel, int remoteCatCount) {
    return !save ||
           IsLocalEmptyOrRegressed(save->Level(), TownScoreLogic::CountOwnedCats(*save), remoteLevel, remoteCatCount);
}

bool SaveResolveLogic::IsLocalDirtySinceSyncPoint(std::string_view localSavedAt, std::string_view lastSyncPointAt) {
    // No local stamp means no change; this must precede the rule for unreadable stamps below.
    if (localSavedAt.empty()) return false;
    const auto saved = DateTime::TryParseUtc(localSavedAt);
    const auto synced = DateTime::TryParseUtc(lastSyncPointAt);
    return !saved || !synced || *saved > *synced;
}

}  // namespace qm
