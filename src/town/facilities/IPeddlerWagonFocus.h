#pragma once

#include <optional>

#include "core/Math.h"

namespace qm {

/// Where the peddler's wagon stands, for the screens that show it to the player. Registered while the wagon is enabled.
class IPeddlerWagonFocus {
public:
    virtual std::optional<Vec3> TryGetWagonWorldPosition() const = 0;

protected:
    ~IPeddlerWagonFocus() = default;
};

}  // namespace qm
