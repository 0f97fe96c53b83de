#pragma once

#include "core/Enum.h"

namespace qm {

QM_ENUM(CatBodyShape, Normal, Fat, Slim);
QM_ENUM(CatTailLength, Normal, Long, Short);

/// Where a costume is worn. A cat wears at most one in each.
QM_ENUM(CatSkinSlotType, Head, Face, Body, Effect);

}  // namespace qm
