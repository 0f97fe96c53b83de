#pragma once

#include <string_view>

#include "core/Enum.h"
#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;

/// NoRemote and LocalOnly keep the local save; FastForward and CsForced (customer service edited it) restore the
/// server's; Branch asks the player.
QM_ENUM(ResolveDecision, NoRemote, LocalOnly, FastForward, Branch, CsForced);

/// What is known of the two saves as a session starts.
struct SaveResolveInput {
    bool HasRemote = false;
    std::string_view RemoteSavedAt{};
    std::string_view RemoteCsRevision{};
    std::string_view LastSeenServerSavedAt{};  ///< Empty when this device has never seen a server copy.
    std::string_view LastSeenCsRevision{};
    bool LocalDirtySinceSyncPoint = false;
    bool LocalIsEmptyOrRegressed = false;
};

/// Chooses between the local save and the server's copy.
class SaveResolveLogic final : public RuleObject {
public:
    static constexpr int RegressionLevelFactor = 2;

    static ResolveDecision Decide(const SaveResolveInput& input);
    /// Whether the local save is untouched, or far behind, where the server's is not.
    static bool IsLocalEmptyOrRegressed(int localLevel, int localCatCount, int remoteLevel, int remoteCatCount);
    static bool EvaluateLocalEmptyOrRegressed(const PlayerSaveData* save, int remoteLevel, int remoteCatCount);
    /// A stamp that cannot be read counts as a change, so that nothing is overwritten unasked.
    static bool IsLocalDirtySinceSyncPoint(std::string_view localSavedAt, std::string_view lastSyncPointAt);
};

}  // namespace qm
