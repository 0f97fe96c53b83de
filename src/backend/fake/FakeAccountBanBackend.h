/*
 * Stands in for the ban lookup in tests, answering with a preset record, none, or an error.
 */
#pragma once

#include "backend/services/IAccountBanBackend.h"

namespace qm {

/// Gives the same record for every player.
class FakeAccountBanBackend final : public IAccountBanBackend, public Shared {
public:
    std::optional<AccountBanDto> ConfiguredBan;
    bool IsReadFailureSimulated = false;

    Task<std::optional<AccountBanDto>> ReadAsync(std::string) override {
        // The body is a coroutine, so the error travels through the task.
        if (IsReadFailureSimulated) throw IoError("[FakeAccountBanBackend] 시뮬레이션된 read 실패.");
        co_return ConfiguredBan;
    }
};

}  // namespace qm
