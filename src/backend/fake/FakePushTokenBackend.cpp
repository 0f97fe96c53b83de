/*
 * Adds a push token to the signed-in player's list, leaving it to PushTokenMerge how the new entry
 * joins the held ones.
 */
#include "backend/fake/FakePushTokenBackend.h"

#include "backend/services/PushTokenMerge.h"

namespace qm {

Task<bool> FakePushTokenBackend::RegisterTokenAsync(std::string uid, std::string token, std::string platform,
                                                    DateTime utcNow) {
    ++RegisterTokenCallCount;
    // The check for an empty uid matters even beside the comparison: an empty uid would equal that
    // of a signed-out caller.
    if (ForceFailure || uid.empty() || token.empty() || uid != CallerUid()) co_return false;
    const PushTokenEntryDto incoming{token, platform, utcNow.WithKind(DateTimeKind::Utc).ToUnixSeconds()};
    _tokensByUid.Set(uid, PushTokenMerge::Merge(GetTokens(uid), incoming));
    co_return true;
}

}  // namespace qm
