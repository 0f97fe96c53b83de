#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "core/Enum.h"
#include "data/savedata/SaveDomain.h"

namespace qm {

/// The first record whose member has this value, or null.
template <class Record, class Owner, class Key, class Value>
std::shared_ptr<Record> FindRecordBy(const RecordList<Record>& records, Key Owner::* member, const Value& value) {
    const auto found = std::ranges::find_if(records, [&](const auto& record) { return (*record).*member == value; });
    return found == records.end() ? nullptr : *found;
}

template <class T>
bool ListHas(const std::vector<T>& list, const std::type_identity_t<T>& value) {
    return std::ranges::find(list, value) != list.end();
}

/// Appends the value unless the list has it. Tells whether it did.
template <class T>
bool AddUnique(std::vector<T>& list, const std::type_identity_t<T>& value) {
    if (ListHas(list, value)) return false;
    list.push_back(value);
    return true;
}

template <class... Numbers>
void RaiseToZero(Numbers&... numbers) {
    ((numbers = std::max<Numbers>(numbers, 0)), ...);
}

/// A stored number that names no member becomes the first member.
template <class Enum>
void ResetIfUndefined(Enum& value) {
    if (!IsDefined(value)) value = Enum{};
}

template <class Record>
void RepairRecords(RecordList<Record>& records) {
    for (const auto& record : records) record->EnsureDefaults();
}

/// Of the entries with equal keys, only the last stays. Every change of the save repairs its short lists this way, so
/// a short list is walked in place and asks for no memory.
template <class T, class KeyOf = std::identity>
void KeepLastOfDuplicates(std::vector<T>& list, KeyOf keyOf = {}) {
    constexpr size_t ShortListSize = 32;
    if (list.size() < 2) return;
    if (list.size() <= ShortListSize) {
        // The kept entries gather at the back, each later one first.
        auto kept = list.end();
        for (auto entry = list.end(); entry != list.begin();) {
            --entry;
            const bool isDuplicate = std::any_of(
                kept, list.end(), [&](T& other) { return std::invoke(keyOf, other) == std::invoke(keyOf, *entry); });
            if (isDuplicate) continue;
            --kept;
            if (kept != entry) *kept = std::move(*entry);
        }
        list.erase(list.begin(), kept);
        return;
    }
    std::unordered_set<std::remove_cvref_t<std::invoke_result_t<KeyOf, T&>>> seen;
    const auto keptEnd = std::remove_if(list.rbegin(), list.rend(),
                                        [&](T& entry) { return !seen.insert(std::invoke(keyOf, entry)).second; });
    list.erase(list.begin(), keptEnd.base());
}

}  // namespace qm
