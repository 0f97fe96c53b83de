/*
 * Keeps a table of items with integer weights and picks from it at random. AddItem, RemoveItem and
 * Clear keep the running total equal to the sum of the weights, and Select relies on that. A table
 * made with CreateWithProbabilities also carries a ProbabilityTarget, which limits the total while
 * items are added and by default must be met before each pick. Such a table therefore has to be
 * filled completely before Select is called.
 */
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/Error.h"
#include "core/OrderedMap.h"
#include "core/Random.h"

namespace qm {

/// The total that a table of fixed-point probabilities must reach: 10000 for four decimal places.
class ProbabilityTarget {
public:
    // Throws ArgumentError unless the places are 1 to 9; 10^9 still fits a 32-bit weight, 10^10
    // does not.
    ProbabilityTarget(int decimalPoint, std::optional<double> allowedErrorPercent);

    /// Both throw InvalidOperationError.
    void RequireRoomFor(std::uint64_t total, std::uint32_t weight) const;
    void RequireReached(std::uint64_t total) const;

private:
    std::uint64_t _maximum = 1;
    std::uint64_t _allowedError = 0;
};

/// An unbiased value below `bound`.
std::uint64_t NextUInt64Below(Random& random, std::uint64_t bound);

/// Picks one of its items with a chance proportional to its weight, in exact integer arithmetic.
template <class T>
class WeightedRandomSelector {
public:
    /// Without a generator the selector makes its own.
    static WeightedRandomSelector CreateWithWeights(std::shared_ptr<Random> random = nullptr) {
        // The flag has no effect here, because Validate does nothing without a target.
        return {std::move(random), std::nullopt, true};
    }

    /// Weights are probabilities with 1 to 9 decimal places and must add up to 100 %, within 0.01 % unless given.
    static WeightedRandomSelector CreateWithProbabilities(int decimalPoint,
                                                          std::optional<double> allowedErrorPercent = std::nullopt,
                                                          bool autoValidate = true,
                                                          std::shared_ptr<Random> random = nullptr) {
        return {std::move(random), ProbabilityTarget(decimalPoint, allowedErrorPercent), autoValidate};
    }

    const OrderedMap<T, std::uint32_t>& Items() const { return _items; }
    std::uint64_t TotalWeight() const { return _totalWeight; }
    int Count() const { return static_cast<int>(_items.size()); }
    bool Contains(const T& item) const { return _items.Contains(item); }

    // The checks come before any change, so a refused item leaves table and total as they were.
    void AddItem(const T& item, std::uint32_t weight) {
        if (weight == 0) throw ArgumentError("가중치는 0보다 커야 합니다");
        if (Contains(item)) throw ArgumentError("아이템이 이미 존재합니다: " + NameOf(item));
        if (_target) _target->RequireRoomFor(_totalWeight, weight);
        _items.Set(item, weight);
        _totalWeight += weight;
    }

    bool RemoveItem(const T& item) {
        // The weight has to be read before the entry is gone; an unknown item takes off 0.
        _totalWeight -= _items.GetOr(item, 0);
        return _items.Remove(item);
    }

    void Clear() {
        _items.clear();
        _totalWeight = 0;
    }

    /// Throws when the weights are probabilities that do not add up.
    void Validate() const {
        if (_target) _target->RequireReached(_totalWeight);
    }

    T Select() {
        if (_items.empty()) throw InvalidOperationError("빈 선택기에서 선택할 수 없습니다");
        if (_autoValidate) Validate();
        auto entry = _items.begin();
        // With weights 3, 5 and 2 a roll of 7 leaves 4 after the first item, and 4 is below 5, so
        // the second is picked. The roll is below the sum of the weights, so the walk stops before
        // the end.
        for (std::uint64_t roll = GetNextUInt64(_totalWeight); roll >= entry->second; ++entry) roll -= entry->second;
        return entry->first;
    }

    // An empty table and a total that misses its target both give no value; other kinds of error
    // still get through.
    std::optional<T> TrySelect() {
        try {
            return Select();
        } catch (const InvalidOperationError&) {
            return std::nullopt;
        }
    }

    std::uint64_t GetNextUInt64(std::uint64_t bound) { return NextUInt64Below(*_random, bound); }

    int GetRandomInt(int bound) {
        if (bound <= 0) throw OutOfRangeError("maxValue");
        return _random->Next(bound);
    }

    /// In percent.
    double GetProbability(const T& item) const {
        // Relative to the present total, even if a target is not reached yet: weight 3 of 10 is
        // 30. The check for an empty table avoids dividing by 0.
        return _items.empty() ? 0 : 100.0 / static_cast<double>(_totalWeight) * _items.GetOr(item, 0);
    }

    OrderedMap<T, double> GetAllProbabilities() const {
        OrderedMap<T, double> probabilities;
        for (const auto& [item, weight] : _items) probabilities.Set(item, GetProbability(item));
        return probabilities;
    }

private:
    // A generator passed in stays shared with the caller. Otherwise a new one is seeded from the
    // shared generator, which moves that one on by a draw.
    WeightedRandomSelector(std::shared_ptr<Random> random, std::optional<ProbabilityTarget> target, bool autoValidate)
        : _random(random ? std::move(random) : std::make_shared<Random>(Random::Shared().NextBits())),
          _target(target),
          _autoValidate(autoValidate) {}

    // Lets error messages compile for item types that fmt cannot print.
    static std::string NameOf(const T& item) {
        if constexpr (fmt::is_formattable<T>::value) return fmt::format("{}", item);
        return "?";
    }

    OrderedMap<T, std::uint32_t> _items;
    std::shared_ptr<Random> _random;
    // The sum of all weights in `_items`, in 64 bits because the sum of 32-bit weights can outgrow
    // 32.
    std::uint64_t _totalWeight = 0;
    // Empty when the weights are plain ones, and then any total is accepted.
    std::optional<ProbabilityTarget> _target;
    bool _autoValidate;
};

}  // namespace qm
