#pragma once

#include <algorithm>
#include <concepts>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

#include "core/Random.h"

namespace qm {

namespace LinqExtension {

/// Calls `action(item)` or `action(item, index)` for each item and gives the sequence back.
template <class Sequence, class Action>
Sequence& ForEach(Sequence& sequence, Action action) {
    [[maybe_unused]] int index = 0;
    for (auto&& item : sequence) {
        if constexpr (std::invocable<Action&, decltype(item), int>) {
            action(item, index++);
        } else {
            action(item);
        }
    }
    return sequence;
}

/// `compare` gives a negative, zero or positive result. The sort is not stable.
template <class List, class Comparison = std::compare_three_way>
void Sort(List& list, Comparison compare = {}) {
    std::ranges::sort(list, [&](const auto& left, const auto& right) { return compare(left, right) < 0; });
}

}  // namespace LinqExtension

/// Walks a sequence in a random order, drawing one number for each item that is actually reached. Every walk copies
/// the sequence anew and has an order of its own. The sequence and the generator must outlive it.
template <class Sequence>
class Shuffled {
public:
    explicit Shuffled(const Sequence& source, Random& random = Random::Shared()) : _source(source), _random(random) {}
    explicit Shuffled(Sequence&&, Random& = Random::Shared()) = delete;

    class Walk {
    public:
        Walk(const Sequence& source, Random& random) : _items(std::begin(source), std::end(source)), _random(random) {
            Draw();
        }

        const auto& operator*() const { return _items[_position]; }
        void operator++() {
            ++_position;
            Draw();
        }
        bool operator==(std::default_sentinel_t) const { return _position >= Count(); }

    private:
        int Count() const { return static_cast<int>(_items.size()); }
        void Draw() {
            if (Count() > 1 && _position < Count())
                std::swap(_items[_position], _items[_random.Range(_position, Count())]);
        }

        std::vector<std::ranges::range_value_t<Sequence>> _items;
        Random& _random;
        int _position = 0;
    };

    Walk begin() const { return {_source, _random}; }
    std::default_sentinel_t end() const { return {}; }

private:
    const Sequence& _source;
    Random& _random;
};

}  // namespace qm
