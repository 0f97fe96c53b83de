#pragma once

#include <string>

#include "core/Enum.h"

namespace qm {

QM_ENUM(BuffSourceType, None, SeasonPass, LiveOps, Player);

/// A standing bonus. Each buff's rule gives the parameters their meaning.
struct BuffData {
    int Index = 0;
    std::string Comment{};
    BuffSourceType SourceType = BuffSourceType::None;
    std::string IconPath{};
    float Param0 = 0;
    float Param1 = 0;
    float Param2 = 0;
};

}  // namespace qm
