/*
 * Keeps one pass record per season and a queue of bonus banks from ended periods. A lookup with a
 * new period resets the season's record in place, so whatever the old period still owes must be
 * banked beforehand. The records change silently; the domain raises the change when it creates,
 * resets or removes one.
 */
#include "data/savedata/offers/PassSaveDomain.h"

#include "data/savedata/RecordUtils.h"

namespace qm {

bool PassSaveRecord::HasClaimedFreeLevel(int level) const {
    return ListHas(ClaimedFreeLevels, level);
}

bool PassSaveRecord::HasClaimedPaidLevel(int level) const {
    return ListHas(ClaimedPaidLevels, level);
}

bool PassSaveRecord::HasActiveBuff(int buffIndex) const {
    return ListHas(ActiveBuffIndexes, buffIndex);
}

void PassSaveRecord::GrantBuff(int buffIndex) {
    AddUnique(ActiveBuffIndexes, buffIndex);
}

void PassSaveRecord::RevokeBuff(int buffIndex) {
    std::erase(ActiveBuffIndexes, buffIndex);
}

// Fields not named in the initializer fall back to their defaults, so experience, claims, the
// purchase and buffs all go; only the season survives.
void PassSaveRecord::Reset(int newPeriodIndex) {
    *this = {.SeasonIndex = SeasonIndex, .PeriodIndex = std::max(newPeriodIndex, 0)};
}

void PassSaveRecord::EnsureDefaults() {
    RaiseToZero(SeasonIndex, PeriodIndex, Exp, BonusBankGems);
}

bool PassBonusBankSaveRecord::HasClaimedFreeLevel(int level) const {
    return ListHas(ClaimedFreeLevels, level);
}

bool PassBonusBankSaveRecord::HasClaimedPaidLevel(int level) const {
    return ListHas(ClaimedPaidLevels, level);
}

std::shared_ptr<PassSaveRecord> PassSaveDomain::GetOrCreatePassSaveData(int seasonIndex, int periodIndex) {
    auto record = FindPassSaveData(seasonIndex);
    // A matching period returns the record untouched and raises no change.
    if (record && record->PeriodIndex == periodIndex) return record;
    if (!record) record = _passes.emplace_back(std::make_shared<PassSaveRecord>(std::max(seasonIndex, 0)));
    record->Reset(periodIndex);
    RaiseChanged();
    return record;
}

std::shared_ptr<PassSaveRecord> PassSaveDomain::FindPassSaveData(int seasonIndex) const {
    return FindRecordBy(_passes, &PassSaveRecord::SeasonIndex, seasonIndex);
}

std::shared_ptr<PassBonusBankSaveRecord> PassSaveDomain::FindPendingBonusBank() const {
    return _passBonusBanks.empty() ? nullptr : _passBonusBanks.front();
}

void PassSaveDomain::RemoveBonusBank(std::shared_ptr<PassBonusBankSaveRecord> entry) {
    if (!entry) return;
    // This compares pointers, not contents, so pass the pointer that FindPendingBonusBank gave; a
    // copy with equal fields would not match.
    std::erase(_passBonusBanks, entry);
    RaiseChanged();
}

void PassSaveDomain::InitializeRuntimeState() {
    RepairRecords(_passes);
}

}  // namespace qm
