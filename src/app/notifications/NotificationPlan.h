#pragma once

#include <optional>
#include <vector>

#include "app/notifications/MobileNotificationBridge.h"

namespace qm {

class PlayerSaveData;

/// Which notifications a save calls for, and when. All times are local.
namespace NotificationPlan {

/// Invitations come at this hour; news comes when it happens.
inline constexpr int NotificationHour = 18;

std::vector<NotificationScheduleRequest> Build(PlayerSaveData& save, DateTime now);
/// None once that hour has come, and while cat play is locked.
std::optional<NotificationScheduleRequest> PlayCatToday(DateTime now);
/// Whether the player has a ticket for any way of playing with the cats.
bool HasAnyCatPlayEntryChance(const PlayerSaveData& save);

}  // namespace NotificationPlan
}  // namespace qm
