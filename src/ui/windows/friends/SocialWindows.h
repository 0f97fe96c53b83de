#pragma once

#include <string>

#include "core/Color.h"
#include "logic/social/FriendLogic.h"

namespace qm {

struct FriendDisplayDto;
class ProfileCell;

/// What the friend and invitation windows share: their toast, the blocker over a server call, and how another
/// player's record is read and shown.
namespace SocialWindows {

inline constexpr float ToastDurationSeconds = 2;
inline constexpr Color ToastTextColor = Color::FromHex(0x11131A);
inline constexpr const char* MissingNicknamePlaceholder = "???";
inline constexpr const char* MissingTagPlaceholder = "0000";

void ShowToast(std::string message);
/// Covers the screen while a call runs, without hiding what is under it.
void SetConnectionBlockerActive(bool active);
bool IsReachable();
/// Empty when nobody is signed in.
std::string SignedInUid();
/// The ranking season running now; empty when none.
std::string CurrentSeasonId();

FriendDisplaySnapshot ToDisplaySnapshot(const FriendDisplayDto& record);
/// The nickname is shown literally, whatever it holds.
void SetupProfile(ProfileCell& cell, const FriendDisplaySnapshot* display);

}  // namespace SocialWindows
}  // namespace qm
