#pragma once

#include "Wave.h"

namespace qm {

/// A cat's call: a voice that rises to `hertz` and ends at `ending` times that, while the mouth opens and closes.
Wave Meow(float hertz, float seconds, float ending);

}  // namespace qm
