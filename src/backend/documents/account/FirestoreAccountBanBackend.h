#pragma once

#include "backend/documents/database/FirestoreBackend.h"
#include "backend/services/IAccountBanBackend.h"

namespace qm {

/// Reads a player's ban record as it stands. Whether that bans the player is for the caller to decide.
class FirestoreAccountBanBackend final : public IAccountBanBackend, public FirestoreBackend {
public:
    explicit FirestoreAccountBanBackend(std::string databaseId = "")
        : FirestoreBackend("FirestoreAccountBanBackend", std::move(databaseId)) {}

    Task<std::optional<AccountBanDto>> ReadAsync(std::string uid) override;
};

}  // namespace qm
