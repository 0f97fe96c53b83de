/*
 * Grants frames and nickname themes, answers who owns what at a given time, and cleans the lists
 * after loading. Both kinds share the same helpers and differ only in the list passed in.
 */
#include "data/savedata/player/ProfileSaveDomain.h"

#include "core/Math.h"
#include "data/savedata/RecordUtils.h"

namespace qm {
namespace {

using Cosmetics = ProfileSaveDomain::Cosmetics;

std::shared_ptr<ProfileCosmeticSaveRecord> Find(const Cosmetics& owned, int index) {
    // Index 0 and below never have a record, so they skip the search.
    return index > 0 ? FindRecordBy(owned, &ProfileCosmeticSaveRecord::Index, index) : nullptr;
}

bool IsOwned(const Cosmetics& owned, int index, std::int64_t nowEpochSeconds) {
    const auto record = Find(owned, index);
    // The default needs no record and is owned at any time; a negative index finds none and is not
    // owned.
    return index == 0 || (record && record->IsActiveAt(nowEpochSeconds));
}

void Prune(Cosmetics& owned) {
    RepairRecords(owned);
    std::erase_if(owned, [](const auto& record) { return record->Index < 1; });
    // Runs after the filter, leaving one record per index, which Find relies on to give a single
    // answer.
    KeepLastOfDuplicates(owned, &ProfileCosmeticSaveRecord::Index);
}

}  // namespace

void ProfileCosmeticSaveRecord::EnsureDefaults() {
    RaiseToZero(ExpiryEpochSeconds);
}

bool ProfileSaveDomain::GrantFrame(int index, int durationDays, std::int64_t nowEpochSeconds) {
    return Grant(_ownedFrames, index, durationDays, nowEpochSeconds);
}

bool ProfileSaveDomain::GrantNicknameTheme(int index, int durationDays, std::int64_t nowEpochSeconds) {
    return Grant(_ownedNicknameThemes, index, durationDays, nowEpochSeconds);
}

bool ProfileSaveDomain::IsFrameOwned(int index, std::int64_t nowEpochSeconds) const {
    return IsOwned(_ownedFrames, index, nowEpochSeconds);
}

bool ProfileSaveDomain::IsNicknameThemeOwned(int index, std::int64_t nowEpochSeconds) const {
    return IsOwned(_ownedNicknameThemes, index, nowEpochSeconds);
}

bool ProfileSaveDomain::HasFrameRecord(int index) const {
    return Find(_ownedFrames, index) != nullptr;
}

bool ProfileSaveDomain::HasNicknameThemeRecord(int index) const {
    return Find(_ownedNicknameThemes, index) != nullptr;
}

void ProfileSaveDomain::InitializeRuntimeState() {
    RaiseToZero(_frameId, _nicknameThemeId);
    Prune(_ownedFrames);
    Prune(_ownedNicknameThemes);
}

bool ProfileSaveDomain::Grant(Cosmetics& owned, int index, int durationDays, std::int64_t nowEpochSeconds) {
    // Zero days is no grant, and the default cannot be granted.
    if (index <= 0 || durationDays == 0) return false;
    auto record = Find(owned, index);
    if (!record) record = owned.emplace_back(std::make_shared<ProfileCosmeticSaveRecord>(index));

    if (durationDays < 0) {
        // A later timed grant leaves a permanent record as it is, but still returns true and
        // raises a change.
        record->IsPermanent = true;
        record->ExpiryEpochSeconds = 0;
    } else if (!record->IsPermanent) {
        // Time left is kept, while a lapsed expiry restarts from now. At 1,000,000 with expiry
        // 1,086,400, two days give 1,086,400 + 172,800 = 1,259,200.
        const std::int64_t start = std::max(nowEpochSeconds, record->ExpiryEpochSeconds);
        record->ExpiryEpochSeconds = SaturatingAdd(start, durationDays * SecondsPerDay);
    }
    RaiseChanged();
    return true;
}

}  // namespace qm
