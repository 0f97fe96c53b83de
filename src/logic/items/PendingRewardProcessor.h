#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/Event.h"
#include "data/savedata/town/PendingRewardsSaveDomain.h"
#include "data/types/GameItem.h"

namespace qm {

/// Why a pending reward could not be presented, in words for the player.
struct PendingRewardError {
    GameItemType Type = GameItemType::Coin;
    int Index = 0;
    std::string Message;
};

/// Serves the screens that work off the pending rewards. A screen takes the entries of its kind, checks that each is
/// still pending, completes it, and restores it if the presentation then fails.
namespace PendingRewardProcessor {

using Entry = std::shared_ptr<PendingRewardSaveRecord>;

Event<>& OnPendingAdded();
void NotifyPendingAdded();

bool HasPendingRewards();
RecordList<PendingRewardSaveRecord> GetPendingByType(GameItemType type);
/// The first for that object, theme or the like; null when there is none.
Entry FindPending(GameItemType type, int index);
bool IsPending(const Entry& entry);
void MarkCompleted(Entry entry);
void Restore(Entry entry);

/// True once a run for each entry, so that one that keeps failing does not keep saying so.
bool ShouldNotifyFailure(const Entry& entry);
void ClearFailureNotices();

void AddError(GameItemType type, int index, std::string message);
bool HasErrors();
std::optional<PendingRewardError> GetFirstError();
void ClearErrors();
/// The errors could not be shown: they go, and their entries may say so again.
void WithdrawErrors();

}  // namespace PendingRewardProcessor

}  // namespace qm
