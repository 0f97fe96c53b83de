#pragma once

#include "core/Enum.h"

namespace qm {

/// The standard easing curves.
QM_ENUM(Easing, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InBack,
        OutBack);

/// The curve at `progress`, which is held within 0 to 1. Both ends are exact; the back curves overshoot between them.
float Eased(Easing easing, float progress);

}  // namespace qm
