/*
 * Registers a device's push token in the player's token document. The stored list is read, merged
 * with the new entry and written back as a whole. Bad arguments are turned down before the
 * database is used.
 */
#include "backend/documents/account/FirestorePushTokenBackend.h"

#include "backend/services/PushTokenMerge.h"
#include "platform/cloud/CloudPaths.h"

namespace qm {
namespace {

// Shared by the reading and the writing side, which must agree on the names.
constexpr std::string_view TokensField = "tokens";
constexpr std::string_view TokenField = "token";
constexpr std::string_view PlatformField = "platform";
constexpr std::string_view UpdatedAtField = "updatedAtEpochSeconds";

std::vector<PushTokenEntryDto> ParseTokens(const std::optional<Document>& state) {
    if (!state) return {};
    std::vector<PushTokenEntryDto> entries;
    for (const Json& entry : (*state)[TokensField].Items()) {
        const Json& time = entry[UpdatedAtField];
        // A time that is not an integer is read as 0, so the token is kept rather than the whole
        // list failing.
        entries.push_back(
            {entry[TokenField].StringOr(), entry[PlatformField].StringOr(), time.IsInteger() ? time.AsInt64() : 0});
    }
    return entries;
}

Json ToDocumentMap(const std::vector<PushTokenEntryDto>& entries) {
    Json tokens = Json::Array();
    for (const auto& [token, platform, time] : entries) {
        tokens.Add(Json::Object({{TokenField, token}, {PlatformField, platform}, {UpdatedAtField, time}}));
    }
    return Json::Object({{TokensField, std::move(tokens)}});
}

// The parameters are values because the coroutine can outlive the call that started it.
Task<bool> MergeTokenAsync(DatabaseRef db, std::string uid, PushTokenEntryDto incoming) {
    const DocumentPath path = CloudPaths::PushState(uid);
    // If this read throws, nothing is written, so a failed read cannot replace the stored tokens
    // with the new one alone.
    const auto existing = ParseTokens(co_await db->GetAsync(path));
    co_await db->SetAsync(path, ToDocumentMap(PushTokenMerge::Merge(existing, incoming)));
    co_return true;
}

}  // namespace

Task<bool> FirestorePushTokenBackend::RegisterTokenAsync(std::string uid, std::string token, std::string platform,
                                                         DateTime utcNow) {
    if (!IsReady(uid) || token.empty()) return TaskFromResult(false);
    const PushTokenEntryDto incoming{token, platform, utcNow.WithKind(DateTimeKind::Utc).ToUnixSeconds()};
    // `false` is the answer for a merge that fails.
    return OrNeutral(MergeTokenAsync(ShareDb(), uid, incoming), "푸시 토큰 등록", false);
}

}  // namespace qm
