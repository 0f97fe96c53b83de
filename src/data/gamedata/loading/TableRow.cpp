/*
 * Converts the cells of one CSV row to the types that the table parsers ask for. All readers look
 * cells up through FindFilled, so a missing column and a blank cell both give the fallback
 * silently. A filled cell that can't be converted gives it too, but with a warning.
 */
#include "data/gamedata/loading/TableRow.h"

#include <variant>

#include <fmt/format.h>

#include "core/Log.h"
#include "core/Math.h"
#include "data/gamedata/loading/Cells.h"

namespace qm {
namespace {

std::string ToText(const CsvValue& value) {
    return std::visit([](const auto& held) { return fmt::to_string(held); }, value);
}

// `fallback` is both logged and returned. Bool passes a word for the log and ignores the result.
template <class T>
T FailedToConvert(const CsvValue& value, std::string_view typeName, std::string_view column, T fallback) {
    Log::Warning("[DataLoader] Failed to convert '{}' to {} for key '{}' — using default {}", ToText(value), typeName,
                 column, fallback);
    return fallback;
}

}  // namespace

int TableRow::Int(std::string_view column, int fallback) const {
    const CsvValue* value = FindFilled(column);
    if (!value) return fallback;
    if (const int* integer = std::get_if<int>(value)) return *integer;
    const float* real = std::get_if<float>(value);
    // The range is tested first because converting a float outside int's range is undefined.
    // 2147483648 itself is excluded, and NaN fails both comparisons. Halves go to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4.
    if (real && *real >= -0x1p31f && *real < 0x1p31f) return RoundHalfToEven(*real);
    return FailedToConvert(*value, "Int32", column, fallback);
}

float TableRow::Float(std::string_view column, float fallback) const {
    const CsvValue* value = FindFilled(column);
    if (!value) return fallback;
    if (const int* integer = std::get_if<int>(value)) return static_cast<float>(*integer);
    if (const float* real = std::get_if<float>(value)) return *real;
    return FailedToConvert(*value, "Single", column, fallback);
}

bool TableRow::Bool(std::string_view column, bool fallback) const {
    const CsvValue* value = FindFilled(column);
    if (!value) return fallback;
    const auto* text = std::get_if<std::string>(value);
    // A cell that isn't text holds a number, and any number but 0 counts as true.
    if (!text) return Float(column) != 0;
    if (const auto truth = ParseBool(Trim(*text))) return *truth;
    FailedToConvert(*value, "Boolean", column, fallback ? "True" : "False");
    return fallback;
}

std::string TableRow::Text(std::string_view column, std::string_view fallback) const {
    const CsvValue* value = FindFilled(column);
    return value ? ToText(*value) : std::string(fallback);
}

std::optional<DateTime> TableRow::Date(std::string_view column, std::string_view file) const {
    const auto date = Cells::TryParsePacificToUtc(Text(column));
    if (!date) Log::Warning("[DataLoader] Invalid {} '{}' in {}", column, Text(column), file);
    return date;
}

// The prefix "Reward" reads RewardType, RewardAmount and RewardIndex.
GameItem TableRow::Reward(std::string_view prefix, std::string_view fallbackType) const {
    const std::string stem(prefix);
    const GameItemType type = Cells::ParseRewardType(Text(stem + "Type", fallbackType));
    return {type, ClampRewardAmount(type, Int(stem + "Amount")), Int(stem + "Index", GameItem::NoIndex)};
}

std::vector<GameItem> TableRow::RewardSlots(int slotCount) const {
    std::vector<GameItem> rewards;
    for (int slot = 1; slot <= slotCount; ++slot) {
        // The first slot has no number: RewardType, then RewardType2, RewardType3 and so on.
        const std::string suffix = slot == 1 ? "" : std::to_string(slot);
        const std::string typeName = Text("RewardType" + suffix);
        if (typeName.empty()) continue;

        const GameItemType type = Cells::ParseRewardType(typeName);
        const int amount = Int("RewardAmount" + suffix);
        // Skipped slots leave no gap, so a position in the list may differ from the slot number.
        if (IsGrantableAmount(type, amount)) rewards.push_back({type, amount, Int("RewardIndex" + suffix)});
    }
    return rewards;
}

const CsvValue* TableRow::FindFilled(std::string_view column) const {
    const CsvValue* value = _cells.Find(column);
    // A null `value` is fine here, since get_if then gives null and the null is passed on. Numbers
    // never count as blank.
    const auto* text = std::get_if<std::string>(value);
    return text && IsBlank(*text) ? nullptr : value;
}

}  // namespace qm
