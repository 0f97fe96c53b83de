#pragma once

#include <optional>

#include "core/Event.h"
#include "engine/physics/Collider.h"

namespace qm {

/// Reports a finger that comes down and lifts on its object's collider, whatever canvas may lie over it, if the gate
/// that every press passes takes the press.
class ColliderButton final : public Component {
public:
    Event<> OnClick;

private:
    void Update() override;
    void OnDisable() override { _finger.reset(); }
    bool IsUnder(Vec2 screenPoint) const;

    std::optional<int> _finger;
};

}  // namespace qm
