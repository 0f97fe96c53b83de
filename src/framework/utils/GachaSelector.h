/*
 * Draws items from a shared weighted selector, logs each draw and counts how many have passed
 * since the last rare one. Draw holds the whole rule: it raises the counters, decides between the
 * guaranteed item and a weighted pick, then resets the pity counter if the result earns it. The
 * multiple draws repeat it, so pity can strike in the middle of a batch. MultiDrawWithGuarantee
 * may afterwards rewrite the last result together with its history record.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/time/Clock.h"
#include "framework/utils/WeightedRandomSelector.h"

namespace qm {

/// A prize draw with a history and a pity rule: too many draws without a rare item, and the next is guaranteed one.
template <class T>
class GachaSelector {
public:
    struct DrawRecord {
        T Item;
        DateTime Timestamp;
        /// From 1.
        int DrawNumber = 0;
        // Describes the draw itself and stays as it was when MultiDrawWithGuarantee exchanges the
        // item.
        bool WasPityTriggered = false;
    };

    /// The draw that reaches this count is a pity draw; 0 turns the rule off.
    int PityThreshold;
    // While this is empty no item counts as rare, and among draws only a pity draw resets the
    // counter.
    std::function<bool(const T&)> IsRareItem;
    // Pity also needs this function; while it is empty the counter rises past the threshold
    // without effect.
    std::function<T()> GetGuaranteedRareItem;

    explicit GachaSelector(std::shared_ptr<WeightedRandomSelector<T>> selector, int pityThreshold = 0)
        : PityThreshold(pityThreshold), _selector(std::move(selector)) {
        if (!_selector) throw ArgumentError("selector");
    }

    // The selector is shared and can be changed through this reference, which affects the next
    // draw.
    WeightedRandomSelector<T>& Selector() const { return *_selector; }
    const std::vector<DrawRecord>& History() const { return _history; }
    int TotalDrawCount() const { return _totalDrawCount; }
    int PullsSinceLastRare() const { return _pullsSinceLastRare; }

    T Draw() {
        ++_totalDrawCount;
        ++_pullsSinceLastRare;
        // The counter already includes this draw: with a threshold of 10, nine draws without a
        // rare item make the tenth a pity draw.
        const bool isPity = PityThreshold > 0 && _pullsSinceLastRare >= PityThreshold && GetGuaranteedRareItem;
        T item = isPity ? GetGuaranteedRareItem() : _selector->Select();
        // A pity draw resets the counter whatever IsRareItem says about its item.
        if (isPity || IsRare(item)) ResetPityCounter();
        _history.push_back({item, Clock::UtcNow(), _totalDrawCount, isPity});
        return item;
    }

    std::vector<T> MultiDraw(int count) {
        if (count < 1) throw ArgumentError("횟수는 0보다 커야 합니다");
        std::vector<T> items;
        for (int i = 0; i < count; ++i) items.push_back(Draw());
        return items;
    }

    /// When no drawn item is wanted, the last is exchanged for one that is, if the table holds any.
    std::vector<T> MultiDrawWithGuarantee(int count, const std::function<bool(const T&)>& isWanted) {
        // Checked before drawing, so a missing predicate uses up no draws.
        if (!isWanted) throw ArgumentError("guaranteePredicate");
        std::vector<T> items = MultiDraw(count);
        if (std::ranges::any_of(items, isWanted)) return items;

        // Plain weights, because part of a probability table would not add up to 100 %. The wanted
        // items keep their proportions: weights 30 and 10 become chances of 75 % and 25 %.
        auto candidates = WeightedRandomSelector<T>::CreateWithWeights();
        for (const auto& [item, weight] : _selector->Items()) {
            if (isWanted(item)) candidates.AddItem(item, weight);
        }
        if (candidates.Count() == 0) return items;
        // The newest record belongs to the last item of this batch, so result and history change
        // together. No extra draw is counted.
        items.back() = _history.back().Item = candidates.Select();
        if (IsRare(items.back())) ResetPityCounter();
        return items;
    }

    // Without clearing the history, draw numbers start again at 1 behind the older records.
    void Reset(bool resetHistory = true) {
        _totalDrawCount = 0;
        ResetPityCounter();
        if (resetHistory) _history.clear();
    }

    void ResetPityCounter() { _pullsSinceLastRare = 0; }

    /// Oldest first.
    std::vector<DrawRecord> GetRecentHistory(int count) const {
        // The clamp turns a negative count into an empty list and one that is too large into the
        // whole history.
        return {_history.end() - std::clamp<std::ptrdiff_t>(count, 0, std::ssize(_history)), _history.end()};
    }

    OrderedMap<std::string, std::variant<int, DateTime>> GetStatistics() const {
        OrderedMap<std::string, std::variant<int, DateTime>> statistics{
            {"TotalDraws", _totalDrawCount},
            {"PullsSinceLastRare", _pullsSinceLastRare},
            {"HistoryCount", static_cast<int>(_history.size())},
            {"PityThreshold", PityThreshold},
        };
        // The keys below exist only when there is a record to read them from.
        if (_history.empty()) return statistics;
        statistics["FirstDrawTime"] = _history.front().Timestamp;
        statistics["LastDrawTime"] = _history.back().Timestamp;
        statistics["PityTriggeredCount"] =
            static_cast<int>(std::ranges::count_if(_history, &DrawRecord::WasPityTriggered));
        return statistics;
    }

    OrderedMap<T, int> GetItemDistribution() const {
        OrderedMap<T, int> counts;
        // Counts what the history holds now, so exchanged items count as their replacements and
        // cleared draws are absent.
        for (const DrawRecord& record : _history) ++counts[record.Item];
        return counts;
    }

private:
    bool IsRare(const T& item) const { return IsRareItem && IsRareItem(item); }

    std::shared_ptr<WeightedRandomSelector<T>> _selector;
    std::vector<DrawRecord> _history;
    int _totalDrawCount = 0;
    int _pullsSinceLastRare = 0;
};

}  // namespace qm
