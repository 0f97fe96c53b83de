#pragma once

#include <cstdint>
#include <string>

#include "core/Enum.h"
#include "data/types/PaintColorRef.h"

namespace qm {

class JsonFields;

QM_ENUM(TileObjectState, Active = 0, Upgrading = 2);

/// One tile object standing in the town.
struct TownTilePlacementSaveRecord {
    std::string InstanceId;
    int TileObjectId = 0;
    int CellX = 0;
    int CellY = 0;
    bool IsFlipped = false;
    int Level = 0;  ///< 0 until the workshop first looks at it.
    TileObjectState State = TileObjectState::Active;
    std::int64_t UpgradeEndAt = 0;  ///< In epoch seconds; 0 when no upgrade is running.
    int PaletteId = PaintPaletteIds::Grayscale;
    int ColorRandomSeed = 0;
    std::int64_t ColorRandomChannels = 0;

    TownTilePlacementSaveRecord() = default;
    /// A new placement, with an instance id of its own.
    TownTilePlacementSaveRecord(int tileObjectId, int cellX, int cellY, bool isFlipped);

    PaintColorRef ColorRef() const { return {PaletteId, ColorRandomSeed, ColorRandomChannels}; }
    void SetColorRef(const PaintColorRef& color);

    void EnsureDefaults();
    void Describe(JsonFields& fields);
};

}  // namespace qm
