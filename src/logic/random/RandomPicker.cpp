/*
 * Keeps the first item of each id and sums the weights once, so a pick is one draw walked along
 * the running total.
 */
#include "logic/random/RandomPicker.h"

#include <algorithm>

namespace qm {

RandomPicker::RandomPicker(const std::vector<Item>& items) {
    for (const Item& item : items) {
        if (std::ranges::find(_items, item) != _items.end()) continue;
        _items.push_back(item);
        _totalWeight += item.Weight;
    }
}

std::optional<RandomPicker::Item> RandomPicker::Pick() {
    const double target = _random.NextDouble() * static_cast<double>(_totalWeight);
    double reached = 0;
    for (const Item& item : _items) {
        reached += item.Weight;
        // With weights 1, 0 and 3, a target of 0.5 picks the first and 1 the third; the strict
        // test keeps a weight of 0 from winning.
        if (target < reached) return item;
    }
    return std::nullopt;
}

}  // namespace qm
