#pragma once

#include "engine/scene/Component.h"

namespace qm {

/// Switches each child of its object off while nothing in it shows, so that the layout closes the gap.
class EmptyLayoutSlotHider final : public Component {
public:
    static bool HasActiveContent(const SceneObject& slot);

    void Refresh();

private:
    void OnEnable() override { Refresh(); }
    void LateUpdate() override { Refresh(); }
};

}  // namespace qm
