#pragma once

#include "town/facilities/TileObjectRegionPresetBehavior.h"

// The behaviours of the facilities that only open a window of their own.
namespace qm {

/// The library: its tap and its bubble, which carries the book's badge, open the codex book.
class TileObject4001CodexBookBehavior final : public TileObjectRegionPresetBehavior {
public:
    TileObject4001CodexBookBehavior();

    void OpenCodexBookWindow();

private:
    void OnRefresh(const PlayerSaveData* save, bool isUnlocked, bool wasUnlocked) override;
    void OnTileTapped() override { OpenCodexBookWindow(); }
};

/// The town hall: its tap opens the owned-cat screen. It has no bubble.
class TileObject4004TownHallBehavior final : public TileObjectRegionPresetBehavior {
public:
    TileObject4004TownHallBehavior();

private:
    void OnTileTapped() override;
};

}  // namespace qm
