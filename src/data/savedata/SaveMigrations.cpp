/*
 * Walks a table of save upgrades and applies, in place, those whose target lies above the save's
 * old schema version and no higher than the new one. Later steps see what earlier ones left
 * behind, so table order is run order.
 */
#include "data/savedata/SaveMigrations.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"

namespace qm {
namespace {

void MigrateFlatToDomains(PlayerSaveData& save) {
    save.RelocateLegacyFlatData();
}

void MigrateGemToPaidFreeSplit(PlayerSaveData& save) {
    save.Currency().FoldLegacyGemIntoFreeGem();
}

/// Objects start grey since painting came in; those that already had their colours keep them.
void MigratePaintOriginalColor(PlayerSaveData& save) {
    // Must stay in ascending order, since the lookup below is a binary search and could miss an id
    // that is out of place.
    static constexpr std::array ColoredBeforePainting = {1004, 1006, 1042, 1043, 1044, 3000, 3001, 3003,
                                                         3004, 3005, 3006, 3009, 3010, 3011, 3012, 3013,
                                                         3014, 3015, 3016, 3017, 3018, 3019, 4000};
    for (const auto& placement : save.PlacedTiles()) {
        if (std::ranges::binary_search(ColoredBeforePainting, placement->TileObjectId)) {
            placement->PaletteId = PaintPaletteIds::Original;
        }
    }
}

void MigrateVolleyballNetOriginalColor(PlayerSaveData& save) {
    constexpr int VolleyballNetId = 3017;
    for (const auto& placement : save.PlacedTiles()) {
        // Any other palette or a nonzero seed counts as painted and is kept. Saves older than 24
        // already had their nets set by MigratePaintOriginalColor, so this matters for those from
        // 24 to 32.
        const bool isUnpainted = placement->PaletteId == PaintPaletteIds::Grayscale && placement->ColorRandomSeed == 0;
        if (placement->TileObjectId == VolleyballNetId && isUnpainted) placement->PaletteId = PaintPaletteIds::Original;
    }
}

struct Migration {
    int TargetSchemaVersion;
    std::string_view Name;
    void (*Apply)(PlayerSaveData&);
};

// Keep targets ascending: MigrateSave runs the entries as listed and does not sort them.
constexpr Migration Migrations[] = {
    {1, "MigrateFlatToDomains", MigrateFlatToDomains},
    {18, "MigrateGemToPaidFreeSplit", MigrateGemToPaidFreeSplit},
    {24, "MigratePaintOriginalColor", MigratePaintOriginalColor},
    {33, "MigrateVolleyballNetOriginalColor", MigrateVolleyballNetOriginalColor},
};

}  // namespace

void MigrateSave(PlayerSaveData& save, int fromSchemaVersion, int toSchemaVersion) {
    for (const auto& [target, name, apply] : Migrations) {
        // Going from 18 to 33 skips 1 and 18, then runs 24 and 33.
        if (target <= fromSchemaVersion || target > toSchemaVersion) continue;
        apply(save);
        Log::Info("[SaveData] Schema migration applied: {} (target=v{})", name, target);
    }
}

}  // namespace qm
