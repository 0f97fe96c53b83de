#pragma once

#include "backend/documents/database/CallableBackend.h"
#include "backend/services/ICouponBackend.h"

namespace qm {

/// Has the server redeem a code. The reward arrives as a mail; this backend reads no documents.
class FirestoreCouponBackend final : public ICouponBackend, public CallableBackend {
public:
    explicit FirestoreCouponBackend(std::string databaseId = "")
        : CallableBackend("FirestoreCouponBackend", std::move(databaseId)) {}

    Task<bool> InitializeAsync() override;
    Task<CouponRedeemResult> RedeemAsync(std::string normalizedCode) override;

private:
    bool _isInitialized = false;
};

}  // namespace qm
