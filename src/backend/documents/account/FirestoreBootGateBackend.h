#pragma once

#include "backend/documents/database/FirestoreBackend.h"
#include "backend/services/IBootGateBackend.h"

namespace qm {

/// Reads the gate that all players pass at start-up. It fails open: a gate at fault must not lock everybody out.
class FirestoreBootGateBackend final : public IBootGateBackend, public FirestoreBackend {
public:
    explicit FirestoreBootGateBackend(std::string databaseId = "")
        : FirestoreBackend("FirestoreBootGateBackend", std::move(databaseId)) {}

    Task<std::optional<BootGateConfigDto>> ReadAsync() override;
};

}  // namespace qm
