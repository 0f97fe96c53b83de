#pragma once

/// The most that any town can hold, whatever it has unlocked: what another player's town may show at most.
namespace qm::TownBounds {

/// The land's cells, every region's together. On each layer an object takes one cell at least, and no two share one.
inline constexpr int LandCells = 32 * 32;

/// The cats that all the regions together make room for, and those that can wait in the bus's missing queue. A region
/// that takes any number adds none, as no town can adopt more than the rooms that are counted.
int MostCats();
/// The objects that the land can hold on all its layers.
int MostPlacements();
/// Whether the tables have the region.
bool HasRegion(int regionIndex);

}  // namespace qm::TownBounds
