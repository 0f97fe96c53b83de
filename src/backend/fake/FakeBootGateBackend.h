#pragma once

#include "backend/services/IBootGateBackend.h"

namespace qm {

/// Gives the gate that a test has set.
class FakeBootGateBackend final : public IBootGateBackend {
public:
    std::optional<BootGateConfigDto> ConfiguredConfig;

    Task<std::optional<BootGateConfigDto>> ReadAsync() override { return TaskFromResult(ConfiguredConfig); }
};

}  // namespace qm
