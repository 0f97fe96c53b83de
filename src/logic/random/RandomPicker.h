#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/Random.h"

namespace qm {

/// Picks one id by weight. Of items with the same id only the first counts.
class RandomPicker {
public:
    struct Item {
        int Id = 0;
        std::uint32_t Weight = 0;

        bool operator==(const Item& other) const { return Id == other.Id; }
    };

    explicit RandomPicker(const std::vector<Item>& items);

    const std::vector<Item>& Items() const { return _items; }
    /// None when no item has any weight.
    std::optional<Item> Pick();

private:
    std::vector<Item> _items;
    std::uint64_t _totalWeight = 0;
    Random _random{Random::Shared().NextBits()};
};

/// It too picks by weight: the chances are equal when the weights are.
using EqualChanceRandomPicker = RandomPicker;

}  // namespace qm
