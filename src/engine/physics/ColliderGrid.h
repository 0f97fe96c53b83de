#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Math.h"
#include "engine/physics/Shape.h"

namespace qm {

class Collider;

/// The enabled colliders, filed by the cells of a grid. Changed ones are filed again by the next search.
class ColliderGrid {
public:
    struct Entry {
        Collider* Owner = nullptr;
        /// Keeps results in the order of enabling, whatever the grid's own order is.
        uint64_t Serial = 0;
        Shape World;
        Rect Bounds;
        std::vector<Vec2Int> Cells;
    };

    static ColliderGrid& Shared();

    /// Adds a collider, or notes that it has changed.
    void Put(Collider& collider);
    void Remove(Collider& collider);
    /// Those on the given layers whose bounds touch `area`.
    std::vector<const Entry*> Search(const Rect& area, uint32_t layerMask);

private:
    void File(Entry& entry);
    void Unfile(Entry& entry);

    std::unordered_map<const Collider*, Entry> _entries;
    std::unordered_map<Vec2Int, std::vector<const Entry*>> _cells;
    std::unordered_set<Entry*> _changed;
    uint64_t _nextSerial = 0;
};

}  // namespace qm
