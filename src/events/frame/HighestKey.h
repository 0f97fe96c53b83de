#pragma once

#include <algorithm>

#include "core/OrderedMap.h"

namespace qm {

/// The last stage or level of a table that is keyed by them; 0 when it is empty.
template <class Row>
int HighestKey(const OrderedMap<int, Row>& table) {
    int highest = 0;
    for (const auto& [key, row] : table) highest = std::max(highest, key);
    return highest;
}

}  // namespace qm
