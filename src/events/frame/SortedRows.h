/*
 * Sorts a table's keys and looks each row up again, so the result points to rows the table owns
 * and must outlive.
 */
#pragma once

#include <algorithm>
#include <vector>

#include "core/OrderedMap.h"

namespace qm {

/// A table's rows by ascending key.
template <class Row>
std::vector<const Row*> SortedRows(const OrderedMap<int, Row>& table) {
    std::vector<int> keys;
    for (const auto& [key, row] : table) keys.push_back(key);
    std::ranges::sort(keys);
    std::vector<const Row*> rows;
    for (const int key : keys) rows.push_back(table.Find(key));
    return rows;
}

}  // namespace qm
