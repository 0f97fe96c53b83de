/*
 * Gives the friend and invitation windows common helpers for toasts, the connection blocker, the
 * current session and season, and player records. A backend record is first turned into a
 * `FriendDisplaySnapshot`, the form in which it is stored and later handed to a profile cell.
 */
#include "ui/windows/friends/SocialWindows.h"

#include "app/auth/AuthManager.h"
#include "backend/services/IFriendBackend.h"
#include "logic/rank/TownRankSeasonLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "platform/Device.h"
#include "platform/Ports.h"
#include "ui/cells/ProfileCell.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/stack/UIManager.h"

namespace qm::SocialWindows {

void ShowToast(std::string message) {
    SystemMessageWindow::ShowMessageAsync(std::move(message), ToastTextColor, ToastDurationSeconds, true).Forget();
}

// Neither change is awaited, so callers go on at once. Every activation needs a matching call with
// false on each way out.
void SetConnectionBlockerActive(bool active) {
    if (!UIManager::HasInstance()) return;
    if (active) {
        UIManager::Instance()->Push(WindowIds::Connection, false, false).Forget();
    } else {
        UIManager::Instance()->RemoveWindow(WindowIds::Connection, false).Forget();
    }
}

bool IsReachable() {
    return Ports::Get<IDevice>().IsOnline();
}

std::string SignedInUid() {
    // A missing manager and a signed-out session both give an empty string, so callers need a
    // single test.
    if (!AuthManager::HasInstance() || !AuthManager::Instance()->IsSignedIn()) return {};
    return AuthManager::Instance()->UserId();
}

std::string CurrentSeasonId() {
    // Worked out afresh on each call, so two calls around a season's end can differ. An operation
    // that waits should keep one value.
    return TownRankSeasonLogic::GetSeasonId(ServerTimeProvider::UtcNow());
}

FriendDisplaySnapshot ToDisplaySnapshot(const FriendDisplayDto& record) {
    return {.Uid = record.Uid,
            .Nickname = record.Nickname,
            .NicknameTag = record.NicknameTag,
            .CatId = record.RepCat.CatId,
            .EquippedSkinIds = record.RepCat.EquippedSkinIds,
            .BodyShape = record.RepCat.BodyShape,
            .TailLength = record.RepCat.TailLength,
            .FrameId = record.FrameId,
            .NicknameThemeId = record.NicknameThemeId,
            .Score = record.Score,
            .HasSeasonEntry = record.HasSeasonEntry,
            .Level = record.Level,
            .LastActiveAtUtc = record.LastActiveAtUtc};
}

void SetupProfile(ProfileCell& cell, const FriendDisplaySnapshot* display) {
    if (!display) return cell.Clear();
    cell.Setup(display->CatId, display->EquippedSkinIds, display->BodyShape, display->TailLength, display->FrameId,
               display->Nickname.empty() ? MissingNicknamePlaceholder : display->Nickname, display->NicknameThemeId,
               display->NicknameTag.empty() ? MissingTagPlaceholder : display->NicknameTag);
}

}  // namespace qm::SocialWindows
