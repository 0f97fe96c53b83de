#pragma once

#include "core/Event.h"
#include "engine/canvas/controls/Selectable.h"

namespace qm {

/// Raises `OnClick` when it is tapped.
class Button : public Selectable, public IClickHandler {
public:
    Event<> OnClick;

    void OnPointerClick(PointerEvent& event) override;
};

}  // namespace qm
