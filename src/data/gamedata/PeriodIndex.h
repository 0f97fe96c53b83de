#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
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
        for (const Span& span : _spans) _tableOrder.push_back({span.Row, span.TableOrder});
        std::ranges::sort(_tableOrder, std::less<>{}, &RowOrder::Row);
    }

    /// In the order of the table.
    std::vector<const Period*> FindAll(DateTime moment) const {
        std::vector<const Period*> periods;
        FindAll(moment, periods);
        return periods;
    }
    /// The same into a list that the caller keeps, which allocates nothing once it has room.
    void FindAll(DateTime moment, std::vector<const Period*>& periods) const {
        periods.clear();
        const auto first = std::ranges::upper_bound(_spans, moment, {}, &Span::LatestEndSoFar);
        for (auto span = first; span != _spans.end() && span->Start <= moment; ++span) {
            if (moment < span->End) periods.push_back(span->Row);
        }
        std::ranges::sort(periods, {}, [this](const Period* row) { return TableOrderOf(row); });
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

    struct RowOrder {
        const Period* Row;
        std::size_t TableOrder;
    };

    std::size_t TableOrderOf(const Period* row) const {
        return std::ranges::lower_bound(_tableOrder, row, std::less<>{}, &RowOrder::Row)->TableOrder;
    }

    std::vector<Span> _spans;           ///< By start.
    std::vector<RowOrder> _tableOrder;  ///< By row, to put what is found back in the table's order.
};

}  // namespace qm
