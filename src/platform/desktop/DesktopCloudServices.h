#pragma once

#include <functional>

#include "platform/CloudServices.h"

namespace qm {

/// The local services depend on nothing that could be missing, so the check passes unless a test replaces it.
class DesktopCloudServices final : public ICloudServices {
public:
    static DesktopCloudServices& Current();

    Task<DependencyStatus> CheckAndFixDependenciesAsync() override { return Check(); }

    std::function<Task<DependencyStatus>()> Check = [] { return TaskFromResult(DependencyStatus::Available); };
};

}  // namespace qm
