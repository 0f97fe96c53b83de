#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Enum.h"
#include "core/Event.h"
#include "data/types/GameItem.h"
#include "logic/RuleObject.h"

namespace qm {

class PlayerSaveData;
struct InviteMissionData;

QM_ENUM(InviteParticipationState, Locked, SignInRequired, AwaitingReferral, InProgress, Completed);
QM_ENUM(InviteMissionState, Locked, Claimable, Claimed);

struct InviteStateSnapshot {
    std::string ReferrerUid{};  ///< Who invited this player; empty for nobody.
    int ReceivedCount = 0;      ///< How many named this player as their referrer.
};

/// Bringing friends to the game. Mission 1 is to share a link; 2, 3 and 4 are to be named by one, two and three
/// players. Whoever names a referrer gets a reward too.
class InviteLogic final : public RuleObject {
public:
    static constexpr int DataMissionCount = 4;
    static constexpr int MaxInviteCount = 3;
    static constexpr int MissionRewardPaletteId = 1;
    static constexpr int MinUidLength = 20;
    static constexpr int MaxUidLength = 128;
    static constexpr int RefereeMissionIndex = 0;

    Event<> OnInviteStateChanged;

    static bool MatchesUidPattern(std::string_view candidate);
    /// The one uid in a pasted text such as "My code: ..."; none when it holds two different ones.
    static std::optional<std::string> TryExtractUid(std::string_view rawInput);
    static bool IsValidUidFormat(std::string_view input) { return TryExtractUid(input).has_value(); }
    static bool IsSelfReferral(std::string_view inputUid, std::string_view myUid);
    static const InviteMissionData* ResolveMissionData(int missionIndex);

    bool IsUnlocked() const;
    InviteParticipationState GetState(const PlayerSaveData& save, bool isSignedIn) const;
    bool ShouldShowRedDot(const PlayerSaveData& save) const;

    void SetServerState(InviteStateSnapshot state);
    /// Raises nothing.
    void ClearServerState() { _serverState = {}; }
    bool HasReferred() const { return !_serverState.ReferrerUid.empty(); }
    int GetReceivedCount() const { return _serverState.ReceivedCount; }

    InviteMissionState GetMissionState(const PlayerSaveData& save, int missionIndex) const;
    bool IsMissionClaimed(const PlayerSaveData& save, int missionIndex) const;
    int GetClaimedMissionCount(const PlayerSaveData& save) const;
    int GetRemainingMissionCount(const PlayerSaveData& save) const;
    /// The referee's reward counts as one.
    bool HasClaimableMission(const PlayerSaveData& save) const;
    /// What was granted.
    std::optional<GameItem> TryClaimMission(PlayerSaveData& save, int missionIndex);
    void MarkShared(PlayerSaveData& save);

    bool IsRefereeRewardClaimable(const PlayerSaveData& save) const;
    std::optional<GameItem> TryGetRefereeReward() const;
    std::optional<GameItem> TryClaimRefereeReward(PlayerSaveData& save);

private:
    void Announce(PlayerSaveData& save);

    InviteStateSnapshot _serverState;
};

}  // namespace qm
