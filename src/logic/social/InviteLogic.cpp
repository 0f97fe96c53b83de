/*
 * Works out what a player can claim for inviting others and hands out the rewards. Two sources
 * feed it: the server snapshot, with the referrer and the received count, and the invite part of
 * the save, with the share flag, the claimed bits and the referee flag. GetMissionState joins the
 * two, and HasClaimableMission and TryClaimMission build on it. A claim checks, finds its row,
 * grants and only then records, and Announce marks the save dirty before it raises the event.
 */
#include "logic/social/InviteLogic.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "core/Log.h"
#include "core/text/Strings.h"
#include "core/text/Unicode.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/InviteMissionData.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/items/GameItemLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"

namespace qm {
namespace {

constexpr int ShareMissionIndex = 1;
// Bits 0 to 3, one for each mission: (1 << 4) - 1 = 15.
constexpr unsigned AllMissionBits = (1u << InviteLogic::DataMissionCount) - 1;

bool IsMission(int missionIndex) {
    return missionIndex >= 1 && missionIndex <= InviteLogic::DataMissionCount;
}

// Holds for missions 1 to 4: mission 3 is 1 << 2 = 4. Index 0 would shift by -1, which is
// undefined, so callers test the range first.
int BitOf(int missionIndex) {
    return 1 << (missionIndex - 1);
}

bool IsUidSeparator(char32_t character) {
    return IsWhiteSpace(character) || character == U':' || character == U'：';
}

}  // namespace

QM_RULE_OBJECT(InviteLogic, Invite);

bool InviteLogic::MatchesUidPattern(std::string_view candidate) {
    return candidate.size() >= MinUidLength && candidate.size() <= MaxUidLength &&
           std::ranges::all_of(candidate, [](char symbol) {
               return IsAsciiLetter(symbol) || IsAsciiDigit(symbol) || symbol == '_' || symbol == '-';
           });
}

std::optional<std::string> InviteLogic::TryExtractUid(std::string_view rawInput) {
    // Decoded first, because the full-width colon takes several bytes in UTF-8 and could not be
    // replaced as one char.
    std::u32string spaced = DecodeUtf8(rawInput);
    std::ranges::replace_if(spaced, IsUidSeparator, U' ');
    std::optional<std::string> uid;
    for (const std::string& piece : Split(EncodeUtf8(spaced), ' ')) {
        // Words such as "My" and the empty pieces between separators are too short and drop out
        // here. The same uid twice is accepted.
        if (!MatchesUidPattern(piece)) continue;
        if (uid && *uid != piece) return std::nullopt;
        uid = piece;
    }
    return uid;
}

bool InviteLogic::IsSelfReferral(std::string_view inputUid, std::string_view myUid) {
    return !IsBlank(inputUid) && Trim(inputUid) == Trim(myUid);
}

const InviteMissionData* InviteLogic::ResolveMissionData(int missionIndex) {
    return GameDataContainer::InviteMissionsByIndex().Find(missionIndex);
}

bool InviteLogic::IsUnlocked() const {
    return GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::Invite);
}

// The order of the checks decides: once all missions are claimed the answer is Completed even when
// signed out, and sign-in is asked for before a referrer.
InviteParticipationState InviteLogic::GetState(const PlayerSaveData& save, bool isSignedIn) const {
    if (!IsUnlocked()) return InviteParticipationState::Locked;
    if (GetRemainingMissionCount(save) == 0) return InviteParticipationState::Completed;
    if (!isSignedIn) return InviteParticipationState::SignInRequired;
    return HasReferred() ? InviteParticipationState::InProgress : InviteParticipationState::AwaitingReferral;
}

bool InviteLogic::ShouldShowRedDot(const PlayerSaveData& save) const {
    return IsUnlocked() && GetRemainingMissionCount(save) > 0 && HasClaimableMission(save);
}

void InviteLogic::SetServerState(InviteStateSnapshot state) {
    _serverState = {std::move(state.ReferrerUid), std::max(state.ReceivedCount, 0)};
    OnInviteStateChanged.Raise();
}

InviteMissionState InviteLogic::GetMissionState(const PlayerSaveData& save, int missionIndex) const {
    if (!IsMission(missionIndex)) return InviteMissionState::Locked;
    // Tested before the conditions, so a received count that falls later does not lock a claimed
    // mission again.
    if (IsMissionClaimed(save, missionIndex)) return InviteMissionState::Claimed;
    // Mission 1 looks at the save, the others at the server's count. Mission 3 needs 3 - 1 = 2
    // received, so a count of 2 is enough for missions 2 and 3 but not for 4.
    const bool isDone = missionIndex == ShareMissionIndex ? save.Invite().HasSharedOnce
                                                          : GetReceivedCount() >= missionIndex - ShareMissionIndex;
    return isDone ? InviteMissionState::Claimable : InviteMissionState::Locked;
}

bool InviteLogic::IsMissionClaimed(const PlayerSaveData& save, int missionIndex) const {
    return IsMission(missionIndex) && (save.Invite().MissionClaimedFlags & BitOf(missionIndex));
}

int InviteLogic::GetClaimedMissionCount(const PlayerSaveData& save) const {
    // The mask drops bits beyond the four missions: flags 19 & 15 = 3, which is two claimed. The
    // remaining count thus stays within 0 to 4.
    return std::popcount(static_cast<unsigned>(save.Invite().MissionClaimedFlags) & AllMissionBits);
}

int InviteLogic::GetRemainingMissionCount(const PlayerSaveData& save) const {
    return DataMissionCount - GetClaimedMissionCount(save);
}

bool InviteLogic::HasClaimableMission(const PlayerSaveData& save) const {
    for (int index = 1; index <= DataMissionCount; ++index) {
        if (GetMissionState(save, index) == InviteMissionState::Claimable) return true;
    }
    return IsRefereeRewardClaimable(save);
}

std::optional<GameItem> InviteLogic::TryClaimMission(PlayerSaveData& save, int missionIndex) {
    if (GetMissionState(save, missionIndex) != InviteMissionState::Claimable) {
        Log::Warning("[InviteLogic] Mission {} is not claimable.", missionIndex);
        return std::nullopt;
    }
    const InviteMissionData* mission = ResolveMissionData(missionIndex);
    if (!mission) {
        Log::Error("[InviteLogic] Mission data not found. missionIndex={}", missionIndex);
        return std::nullopt;
    }
    const GameItem reward = mission->CreateRewardItem();
    if (!GameLogic::Reward().EarnGameItem(save, reward, GameItemSource::InviteMissionReward, MissionRewardPaletteId)) {
        Log::Error("[InviteLogic] Failed to grant mission reward. missionIndex={}, reward={}", missionIndex,
                   reward.ToString());
        return std::nullopt;
    }
    // Set only after the grant went through, so a failed grant leaves the mission claimable; once
    // set, a second call stops at the first check.
    save.Invite().MissionClaimedFlags |= BitOf(missionIndex);
    Announce(save);
    return reward;
}

void InviteLogic::MarkShared(PlayerSaveData& save) {
    // The exchange returns the old value, so only the first share marks the save and raises the
    // event.
    if (!std::exchange(save.Invite().HasSharedOnce, true)) Announce(save);
}

bool InviteLogic::IsRefereeRewardClaimable(const PlayerSaveData& save) const {
    return HasReferred() && !save.Invite().HasClaimedRefereeReward;
}

std::optional<GameItem> InviteLogic::TryGetRefereeReward() const {
    // Row 0 lies outside the range of IsMission, so TryClaimMission cannot pay it; this reward has
    // its own flag in the save.
    const InviteMissionData* row = ResolveMissionData(RefereeMissionIndex);
    if (row && row->HasResolvedRewardIndex()) return row->CreateRewardItem();
    Log::Error("[InviteLogic] Referee reward row (Index 0) is missing in data_invite_mission.csv.");
    return std::nullopt;
}

std::optional<GameItem> InviteLogic::TryClaimRefereeReward(PlayerSaveData& save) {
    if (!IsRefereeRewardClaimable(save)) {
        Log::Warning("[InviteLogic] Referee reward is not claimable.");
        return std::nullopt;
    }
    const auto reward = TryGetRefereeReward();
    if (!reward) return std::nullopt;
    if (!GameLogic::Reward().EarnGameItem(save, *reward, GameItemSource::InviteRefereeReward)) {
        Log::Error("[InviteLogic] Failed to grant referee reward. reward={}", reward->ToString());
        return std::nullopt;
    }
    save.Invite().HasClaimedRefereeReward = true;
    Announce(save);
    return reward;
}

void InviteLogic::Announce(PlayerSaveData& save) {
    save.MarkDirty();
    OnInviteStateChanged.Raise();
}

}  // namespace qm
