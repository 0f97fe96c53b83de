/*
 * Finds colliders near an area by filing their bounds in square cells. Put only marks a collider
 * as changed; the next Search files the marked ones before it looks, so many changes between two
 * searches cost one filing. Entries hold plain pointers, so a collider must be removed before it
 * is destroyed.
 */
#include "engine/physics/ColliderGrid.h"

#include <algorithm>

#include "core/ProcessState.h"
#include "engine/physics/Collider.h"

namespace qm {
namespace {

constexpr float CellSize = 2;
constexpr double MostCells = 256;
/// Holds what is too large for the grid. Every search looks here.
const Vec2Int Oversized(std::numeric_limits<int>::min());

ProcessState<ColliderGrid> Grid;

/// None when there would be too many.
std::vector<Vec2Int> CellsUnder(const Rect& area) {
    // Flooring keeps negative positions in their own cells: -1 to 3 covers cells -1, 0 and 1.
    const Vec2Int low(FloorToInt(area.Min.x / CellSize), FloorToInt(area.Min.y / CellSize));
    const Vec2Int high(FloorToInt(area.Max.x / CellSize), FloorToInt(area.Max.y / CellSize));
    // Counted in doubles, because the difference of two far-apart ints could overflow.
    const glm::dvec2 count = glm::dvec2(high) - glm::dvec2(low) + 1.0;
    std::vector<Vec2Int> cells;
    if (count.x * count.y > MostCells) return cells;
    for (int y = 0; y < count.y; ++y) {
        for (int x = 0; x < count.x; ++x) cells.push_back(low + Vec2Int(x, y));
    }
    return cells;
}

bool Touch(const Rect& a, const Rect& b) {
    return a.Min.x <= b.Max.x && b.Min.x <= a.Max.x && a.Min.y <= b.Max.y && b.Min.y <= a.Max.y;
}

}  // namespace

ColliderGrid& ColliderGrid::Shared() {
    return *Grid;
}

void ColliderGrid::Put(Collider& collider) {
    // A known collider keeps its entry and serial. _changed and _cells store the entry's address,
    // so _entries must never move its elements.
    _changed.insert(&_entries.try_emplace(&collider, Entry{&collider, _nextSerial++}).first->second);
}

void ColliderGrid::Remove(Collider& collider) {
    const auto found = _entries.find(&collider);
    if (found == _entries.end()) return;
    // Both the cells and _changed must let go of the entry before it is erased, or they would
    // point at freed memory.
    Unfile(found->second);
    _changed.erase(&found->second);
    _entries.erase(found);
}

std::vector<const ColliderGrid::Entry*> ColliderGrid::Search(const Rect& area, uint32_t layerMask) {
    for (Entry* entry : std::exchange(_changed, {})) File(*entry);

    std::vector<const Entry*> found;
    const auto consider = [&](const Entry* entry) {
        // Each bit of the mask stands for a layer: 5 accepts layers 0 and 2.
        if (Touch(entry->Bounds, area) && (layerMask >> entry->Owner->Object().Layer() & 1)) found.push_back(entry);
    };
    if (std::vector<Vec2Int> cells = CellsUnder(area); cells.empty()) {
        for (const auto& [collider, entry] : _entries) consider(&entry);
    } else {
        cells.push_back(Oversized);
        for (const Vec2Int& cell : cells) {
            if (const auto filed = _cells.find(cell); filed != _cells.end())
                std::ranges::for_each(filed->second, consider);
        }
    }
    // An entry that spans several cells is found once in each. Sorting by serial puts the repeats
    // side by side for unique, and gives results in the order the colliders were first put in.
    std::ranges::sort(found, {}, &Entry::Serial);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

void ColliderGrid::File(Entry& entry) {
    Unfile(entry);
    entry.World = entry.Owner->WorldShape();
    entry.Bounds = entry.World.Bounds();
    // A shape without points stays out of the cells, but its entry remains for a later change.
    if (entry.World.Points.empty()) return;
    entry.Cells = CellsUnder(entry.Bounds);
    if (entry.Cells.empty()) entry.Cells.push_back(Oversized);
    for (const Vec2Int& cell : entry.Cells) _cells[cell].push_back(&entry);
}

void ColliderGrid::Unfile(Entry& entry) {
    for (const Vec2Int& cell : entry.Cells) std::erase(_cells[cell], &entry);
    entry.Cells.clear();
}

}  // namespace qm
