#pragma once

#include "core/Enum.h"
#include "data/gamedata/rows/LevelData.h"

namespace qm {

/// What a board is played for: a main level, or a game with a cat started from the town.
QM_ENUM(ArrowSessionEntryType, Level, CatPlayAction);

/// What the tutorials may know of the board being played.
class IArrowSessionInfo {
public:
    virtual ~IArrowSessionInfo() = default;

    virtual ArrowSessionEntryType EntryType() const = 0;
    virtual qm::DifficultyType DifficultyType() const = 0;
    virtual int LevelTypeIndex() const = 0;
};

}  // namespace qm
