#pragma once

#include <string>

#include "core/async/Task.h"

namespace qm {

/// The service that tells one installation of the game from another.
class IInstallations {
public:
    virtual ~IInstallations() = default;

    /// The same for as long as the game stays installed.
    virtual Task<std::string> GetIdAsync() = 0;
};

}  // namespace qm
