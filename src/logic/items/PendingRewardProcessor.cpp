/*
 * Gives screens a filtered view of the pending rewards in the current save, and keeps process-wide
 * state beside it: an event, a list of errors and a set of entries whose failure has been told.
 * The rewards belong to the save, so it is looked up anew on each call, and without one the
 * queries answer empty, null or false. The errors and the failed set never reach the save;
 * WithdrawErrors ties them together by type and index.
 */
#include "logic/items/PendingRewardProcessor.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "core/ProcessState.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/RecordUtils.h"

namespace qm {

namespace PendingRewardProcessor {
namespace {

ProcessState<Event<>> PendingAdded;
ProcessState<std::vector<PendingRewardError>> Errors;
ProcessState<std::unordered_set<Entry>> FailedThisSession;

}  // namespace

Event<>& OnPendingAdded() {
    return *PendingAdded;
}

void NotifyPendingAdded() {
    PendingAdded->Raise();
}

bool HasPendingRewards() {
    const auto* save = FindCurrentSave();
    return save && save->PendingRewardsDomain().HasPendingRewards();
}

RecordList<PendingRewardSaveRecord> GetPendingByType(GameItemType type) {
    const auto* save = FindCurrentSave();
    if (!save) return {};
    auto entries = save->PendingRewards();
    std::erase_if(entries, [&](const Entry& entry) { return !entry->Is(type); });
    return entries;
}

Entry FindPending(GameItemType type, int index) {
    for (const Entry& entry : GetPendingByType(type)) {
        if (entry->Index == index) return entry;
    }
    return nullptr;
}

bool IsPending(const Entry& entry) {
    const auto* save = FindCurrentSave();
    return save && ListHas(save->PendingRewards(), entry);
}

void MarkCompleted(Entry entry) {
    // Erased first, because the entry is moved away below. An entry that is completed, restored
    // and fails again is therefore reported again.
    FailedThisSession->erase(entry);
    if (auto* save = FindCurrentSave()) save->PendingRewardsDomain().RemovePendingReward(std::move(entry));
}

void Restore(Entry entry) {
    if (auto* save = FindCurrentSave()) save->PendingRewardsDomain().RestorePendingReward(std::move(entry));
}

bool ShouldNotifyFailure(const Entry& entry) {
    // The insert tells true only for a pointer not yet in the set; a null entry gives false and is
    // not stored.
    return entry && FailedThisSession->insert(entry).second;
}

void ClearFailureNotices() {
    FailedThisSession->clear();
}

void AddError(GameItemType type, int index, std::string message) {
    Errors->push_back({type, index, std::move(message)});
}

bool HasErrors() {
    return !Errors->empty();
}

std::optional<PendingRewardError> GetFirstError() {
    return HasErrors() ? std::optional(Errors->front()) : std::nullopt;
}

void ClearErrors() {
    Errors->clear();
}

void WithdrawErrors() {
    // Must run before the errors are cleared, as they pick the entries: an error with index 7
    // frees the failed entries of its type with index 7.
    std::erase_if(*FailedThisSession, [](const Entry& entry) {
        return std::ranges::any_of(*Errors, [&](const PendingRewardError& error) {
            return entry->Is(error.Type) && entry->Index == error.Index;
        });
    });
    ClearErrors();
}

}  // namespace PendingRewardProcessor

}  // namespace qm
