#pragma once

#include "backend/documents/database/CallableBackend.h"
#include "backend/services/IInviteBackend.h"

namespace qm {

/// Names a referrer through the server, and reads back the state that the server keeps.
class FirestoreInviteBackend final : public IInviteBackend, public CallableBackend {
public:
    explicit FirestoreInviteBackend(std::string databaseId = "")
        : CallableBackend("FirestoreInviteBackend", std::move(databaseId)) {}

    Task<bool> InitializeAsync() override { return TaskFromResult(TryInitialize()); }
    Task<InviteReferralResultDto> CreateReferralAsync(std::string referrerUid) override;
    Task<std::optional<InviteStateDto>> ReadInviteStateAsync(std::string uid) override;
};

}  // namespace qm
