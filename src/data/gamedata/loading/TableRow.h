#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/time/DateTime.h"
#include "data/types/GameItem.h"
#include "framework/utils/CSVReader.h"

namespace qm {

/// Typed reads of one row. A missing or blank cell gives the default; so does one of the wrong kind, with a warning.
class TableRow {
public:
    explicit TableRow(CsvRow cells) : _cells(std::move(cells)) {}

    /// A fraction goes to the nearest whole number, halves to the even one.
    int Int(std::string_view column, int fallback = 0) const;
    float Float(std::string_view column, float fallback = 0) const;
    /// "True" or "False" in any case, or a number, which is true unless it is 0.
    bool Bool(std::string_view column, bool fallback = false) const;
    std::string Text(std::string_view column, std::string_view fallback = "") const;

    /// A whole number that is true above 0.
    bool Flag(std::string_view column, bool fallback = false) const { return Int(column, fallback) > 0; }
    int IntAtLeast(int minimum, std::string_view column, int fallback = 0) const {
        return std::max(Int(column, fallback), minimum);
    }
    float FloatAtLeast(float minimum, std::string_view column, float fallback = 0) const {
        return std::max(Float(column, fallback), minimum);
    }

    /// A schedule's date; none, with a warning, when it cannot be read.
    std::optional<DateTime> Date(std::string_view column, std::string_view file) const;

    /// The one reward in the columns `<prefix>Type`, `<prefix>Amount` and `<prefix>Index`.
    GameItem Reward(std::string_view prefix = "Reward", std::string_view fallbackType = "Coin") const;
    /// The rewards in RewardType, RewardAmount and RewardIndex, then in RewardType2 and so on, that give anything.
    std::vector<GameItem> RewardSlots(int slotCount) const;

private:
    const CsvValue* FindFilled(std::string_view column) const;

    CsvRow _cells;
};

}  // namespace qm
