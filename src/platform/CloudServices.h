#pragma once

#include "core/Enum.h"
#include "core/async/Task.h"

namespace qm {

QM_ENUM(DependencyStatus, Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
        UnavailableUpdateRequired, UnavailableOther);

/// The client library behind the hosted services. It must pass its check before any of them is used.
class ICloudServices {
public:
    virtual ~ICloudServices() = default;

    /// Cannot be cancelled, and may take any time.
    virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
};

}  // namespace qm
