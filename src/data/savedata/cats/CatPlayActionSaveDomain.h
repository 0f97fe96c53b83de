#pragma once

#include "core/OrderedMap.h"
#include "data/savedata/SaveDomain.h"

namespace qm {

/// Tickets for playing with the cats. Both maps are keyed by play action.
class CatPlayActionSaveDomain final : public SaveDomainBase {
public:
    CatPlayActionSaveDomain() : SaveDomainBase(SaveDomain::CatPlayAction) {}

    OrderedMap<int, int>& CatPlayActionItemDict() { return _tickets; }
    const OrderedMap<int, int>& CatPlayActionItemDict() const { return _tickets; }
    void SetCatPlayActionItemDict(OrderedMap<int, int> value) { Replace(_tickets, std::move(value)); }

    /// Rewarded ads watched today for a ticket.
    OrderedMap<int, int>& CatPlayActionAdWatchCountDict() { return _adWatchCounts; }
    const OrderedMap<int, int>& CatPlayActionAdWatchCountDict() const { return _adWatchCounts; }
    void SetCatPlayActionAdWatchCountDict(OrderedMap<int, int> value) { Replace(_adWatchCounts, std::move(value)); }

    void Describe(JsonFields& fields) override;

private:
    OrderedMap<int, int> _tickets;
    OrderedMap<int, int> _adWatchCounts;
};

}  // namespace qm
