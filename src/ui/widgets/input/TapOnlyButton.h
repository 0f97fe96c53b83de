#pragma once

#include "engine/canvas/pointer/PointerHandlers.h"
#include "engine/scene/Component.h"

namespace qm {

/// On a button that only a tap should press, such as a popup's dim: a drag that starts on it lets go of it.
class TapOnlyButton final : public Component, public IDragHandler {
public:
    void OnBeginDrag(PointerEvent& event) override { event.IsEligibleForClick = false; }
};

}  // namespace qm
