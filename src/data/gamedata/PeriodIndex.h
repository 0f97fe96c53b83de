#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/time/DateTime.h"
#include "data/gamedata/GameDataFwd.h"

namespace qm {

/// Finds the periods of a schedule that hold a moment, by halving. The table must outlive it.
template <class Period>
class PeriodIndex {
public:
    PeriodIndex() = default;

    PeriodIndex(const KeyedTable<Period>& table, DateTime Period::* start, DateTime Period::* end) {
        for (const auto& [key, period] : table) {
            _spans.push_back({period.*start, period.*end, {}, _spans.size(), &period});
        }
        std::ranges::sort(_spans, {}, &Span::Start);
        DateTime latestEnd;
        for (Span& span : _spans) span.LatestEndSoFar = latestEnd = std::max(latestEnd, span.End);
    }

    /// In the order of the table.
    std::vector<const Period*> FindAll(DateTime moment) const {
        const auto first = std::ranges::upper_bound(_spans, moment, {}, &Span::LatestEndSoFar);
        std::vector<Span> found;
        for (auto span = first; span != _spans.end() && span->Start <= moment; ++span) {
            if (moment < span->End) found.push_back(*span);
        }
        std::ranges::sort(found, {}, &Span::TableOrder);

        std::vector<const Period*> periods;
        for (const Span& span : found) periods.push_back(span.Row);
        return periods;
    }

    const Period* FindFirst(DateTime moment) const {
        const auto periods = FindAll(moment);
        return periods.empty() ? nullptr : periods.front();
    }

private:
    struct Span {
        DateTime Start;
        DateTime End;
        DateTime LatestEndSoFar;
        std::size_t TableOrder;
        const Period* Row;
    };

    std::vector<Span> _spans;  ///< By start.
};

}  // namespace qm
