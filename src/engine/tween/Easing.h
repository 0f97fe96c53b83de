#pragma once

#include "core/Enum.h"

namespace qm {

/// The standard easing curves.
QM_ENUM(Easing, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InBack,
        OutBack);

/// The curve at `progress`, which is held within 0 to 1. Both ends are exact; the back curves overshoot between them.
float Eased(Easing easing, float progress);

/// How far the back curves swing past their ends: about a tenth of the way.
inline constexpr float BackOvershoot = 1.70158f;

/// The In curves that the standard ones are made of, from 0 at 0 to 1 at 1 but read at any `u`, for a library of
/// curves that puts its own halves and ends together from them.
float SineIn(float u);
float BackIn(float u, float overshoot = BackOvershoot);

}  // namespace qm
