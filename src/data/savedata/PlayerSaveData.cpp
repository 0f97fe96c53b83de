/*
 * Gathers the changes that the domains announce and repairs the domains they touch. Once wired, a
 * domain's event ends in HandleChanged, which flags the domain twice, for the backup and for the
 * next repair, and renews the revision. ConsumeDirtyDomains empties the first set and
 * InitializeRuntimeState the second, so neither takes flags from the other.
 */
#include "data/savedata/PlayerSaveData.h"

#include <unordered_set>

#include "core/Error.h"
#include "core/Log.h"
#include "core/Random.h"
#include "data/gamedata/GameDataContainer.h"

namespace qm {

std::array<SaveDomainBase*, SaveDomainCount> PlayerSaveData::Domains() {
    // GetDomain indexes this list by the enum's number, so a swapped pair would hand out the wrong
    // domain.
    return {&_currency,      &_progress,  &_town,      &_catsDomain,
            &_shop,          &_season,    &_liveOps,   &_pendingRewardsDomain,
            &_catPlayAction, &_feed,      &_strayFeed, &_winStreak,
            &_townRank,      &_analytics, &_meta,      &_profile,
            &_piggybank,     &_peddler,   &_invite,    &_promotion,
            &_catBus};
}

SaveDomainBase& PlayerSaveData::GetDomain(SaveDomain domain) {
    if (!IsDefined(domain)) throw OutOfRangeError("알 수 없는 SaveDomain입니다.");
    return *Domains()[ToInt(domain)];
}

SaveDomainFlags PlayerSaveData::ConsumeDirtyDomains() {
    return std::exchange(_dirtyDomains, SaveDomainFlags::None);
}

void PlayerSaveData::InitializeRuntimeState() {
    if (const int generation = GameDataContainer::Generation(); generation != _repairedTablesGeneration) {
        _repairedTablesGeneration = generation;
        _unrepairedDomains = SaveDomainFlags::All;
    }
    // The first call always gets past this, as a new document starts with all domains flagged.
    if (_unrepairedDomains == SaveDomainFlags::None) return;

    // Taken first: a repair may announce a change, and whoever hears of it may call this again.
    const SaveDomainFlags unrepaired = std::exchange(_unrepairedDomains, SaveDomainFlags::None);
    for (SaveDomainBase* domain : Domains()) {
        if (HasDomain(unrepaired, domain->Domain())) domain->InitializeRuntimeState();
    }
    // Compares domains with each other, so it follows their own repairs. Wiring comes last: on the
    // first call, what the repairs announce does not reach HandleChanged.
    ReconcileDomains();
    WireDomains();
}

SaveDomainFlags PlayerSaveData::MendRepeatedInstanceIds() {
    SaveDomainFlags mended = SaveDomainFlags::None;
    int count = 0;
    const auto mend = [&](std::unordered_set<std::string>& held, std::string& id, SaveDomain domain) {
        // Empty ids are passed over, however many there are. Of the ids A, B, A only the third is
        // replaced.
        if (id.empty() || held.insert(id).second) return;
        do {
            id = NewId();
        } while (!held.insert(id).second);
        mended |= ToFlag(domain);
        ++count;
    };

    // One set serves all three places, so a passenger that repeats a cat at home is caught, and
    // CatBus is flagged rather than Cats.
    std::unordered_set<std::string> cats;
    for (const auto& cat : Cats()) mend(cats, cat->CatInstanceId, SaveDomain::Cats);
    for (const auto& slot : _catBus.Slots()) {
        for (const auto& passenger : slot->Passengers) {
            if (passenger->Cat) mend(cats, passenger->Cat->CatInstanceId, SaveDomain::CatBus);
        }
    }
    for (const auto& missing : _catBus.MissingCats()) {
        if (missing->Cat) mend(cats, missing->Cat->CatInstanceId, SaveDomain::CatBus);
    }
    std::unordered_set<std::string> pieces;
    for (const auto& tile : PlacedTiles()) mend(pieces, tile->InstanceId, SaveDomain::Town);

    if (count > 0) {
        Log::Warning(
            "[PlayerSaveData] Gave a new instance id to cats or pieces whose id an earlier one holds. Count={}", count);
    }
    // The repair announces nothing, so the backup hears of it here.
    _dirtyDomains |= mended;
    return mended;
}

std::uint64_t PlayerSaveData::NextRevision() {
    // Not reset between boots, or a cache could mistake a new document for the one that it saw.
    static std::uint64_t last = 0;
    // Counts from 1, so no document has identity 0, which HeldSave keeps for an empty hold.
    return ++last;
}

void PlayerSaveData::HandleChanged(SaveDomainFlags changed) {
    _dirtyDomains |= changed;
    _unrepairedDomains |= changed;
    _revision = NextRevision();
    // Raised last, so that listeners already find the new flags and revision.
    OnChanged.Raise();
}

void PlayerSaveData::ReconcileDomains() {
    if (!GetCatByInstanceId(_profile.RepresentativeCatInstanceId())) _profile.SetRepresentativeCatInstanceId("");
    if (const int dropped = _pendingRewardsDomain.DropCatRewardsAlreadyOwned(Cats()); dropped > 0) {
        Log::Warning("[PlayerSaveData] Dropped pending cat rewards already owned. Count={}", dropped);
    }
    _town.BackfillOwnTileObjectHistoryFromPendingRewards(PendingRewards());
}

void PlayerSaveData::WireDomains() {
    // InitializeRuntimeState comes here after each round of repairs; the flag keeps it to one
    // subscription a domain.
    if (std::exchange(_isDomainsWired, true)) return;
    for (SaveDomainBase* domain : Domains()) {
        domain->OnChanged.Subscribe(this, [this, flag = ToFlag(domain->Domain())] { HandleChanged(flag); });
    }
}

}  // namespace qm
