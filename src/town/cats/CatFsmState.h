#pragma once

#include "core/Enum.h"

namespace qm {

/// What a town cat is busy with. `Targeting` is held only within one call, never across frames.
QM_ENUM(CatFsmState, Move, Idle, Transition, Targeting, Interaction, Interrupted, CatPlayAction, Dragging);

}  // namespace qm
