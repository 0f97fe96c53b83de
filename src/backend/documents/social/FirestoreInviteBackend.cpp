/*
 * Sends the choice of a referrer to the server function createReferral and reads the invite state
 * straight from the database. The client never writes that state itself. A referral's answer can
 * carry the referrer's profile, which ReadReferral unpacks from the call's result without another
 * read.
 */
#include "backend/documents/social/FirestoreInviteBackend.h"

#include "backend/documents/database/DocumentValues.h"
#include "backend/services/ResultCodes.h"
#include "platform/cloud/CloudPaths.h"

namespace qm {
namespace {

using namespace DocumentValues;

InviteReferralResultDto ReadReferral(InviteReferralResult code, const Json& result) {
    const Json& profile = result["referrerProfile"];
    // The profile is optional even on success. Any other code, or a result without a profile map,
    // returns the code alone, so callers must check before they use the profile.
    if (code != InviteReferralResult::Ok || !profile.IsObject()) return {code};
    return {code, PublicProfileDto{.Nickname = ReadText(profile["nickname"]),
                                   .NicknameTag = ReadText(profile["nicknameTag"]),
                                   .RepCat = ReadCat(profile["repCat"]),
                                   .FixedScore = ReadInt(profile["fixedScore"]),
                                   .Level = ReadInt(profile["level"]),
                                   .FrameId = ReadInt(profile["frameId"]),
                                   .NicknameThemeId = ReadInt(profile["nicknameThemeId"])}};
}

Task<std::optional<InviteStateDto>> ReadStateAsync(DatabaseRef db, std::string uid) {
    const auto state = co_await db->GetAsync(CloudPaths::InviteState(uid));
    // A player with no state document yet is a normal case and gets the default state. The empty
    // optional is kept for a state that could not be read.
    if (!state) co_return InviteStateDto();
    co_return InviteStateDto{ReadText((*state)["referrerUid"]), ReadInt((*state)["receivedCount"])};
}

}  // namespace

Task<InviteReferralResultDto> FirestoreInviteBackend::CreateReferralAsync(std::string referrerUid) {
    const CallableContract<InviteReferralResultDto, InviteReferralResult> contract{
        .Codes = ResultCodes::Invite, .EmptyArgument = InviteReferralResult::TargetNotFound, .Read = ReadReferral};
    return CallAsync(contract, "createReferral", Json::Object({{"referrerUid", std::move(referrerUid)}}));
}

Task<std::optional<InviteStateDto>> FirestoreInviteBackend::ReadInviteStateAsync(std::string uid) {
    if (!IsReady(uid)) co_return std::nullopt;
    co_return co_await OrNeutral(ReadStateAsync(ShareDb(), uid), "초대 상태 read");
}

}  // namespace qm
