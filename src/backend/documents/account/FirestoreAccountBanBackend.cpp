/*
 * Fetches one player's ban document and turns it into a record. An empty uid or a missing document
 * gives none, while a document without a proper `active` flag throws, so callers can tell "no
 * record" from "unreadable record".
 */
#include "backend/documents/account/FirestoreAccountBanBackend.h"

#include <fmt/format.h>

#include "platform/cloud/CloudPaths.h"

namespace qm {

Task<std::optional<AccountBanDto>> FirestoreAccountBanBackend::ReadAsync(std::string uid) {
    if (uid.empty()) co_return std::nullopt;
    EnsureInitialized();
    const auto document = co_await Db().GetAsync(CloudPaths::Ban(uid));
    if (!document) co_return std::nullopt;

    const Json& ban = document->Fields;
    // The one field without a default, since a guess could ban a player or lift a ban.
    if (!ban["active"].IsBool()) {
        throw FormatError(fmt::format("[{}] 제재 문서 필드 계약 위반: active ({})", Name(), document->Path.Text()));
    }
    co_return AccountBanDto{.IsActive = ban["active"].AsBool(),
                            .ReasonCode = ban["reasonCode"].StringOr(),
                            .Severity = ban["severity"].StringOr(),
                            .Message = ban["message"].StringOr(),
                            .ExpiresAtUtc = Timestamp::Read(ban["expiresAt"])};
}

}  // namespace qm
