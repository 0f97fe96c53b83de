#pragma once

#include "platform/localcloud/server/LocalCloud.h"

/// Made-up neighbours for a new cloud, to find by name, rank against and visit.
namespace qm::SamplePlayers {

inline constexpr int MaxCount = 400;
inline constexpr int MaxWeeks = 12;
/// So many players from this one on share its nickname, told apart by their tags; the next one's nickname is markup,
/// to be shown as it stands. Their accounts are named by number, as "sample021".
inline constexpr int FirstNamesake = 20;
inline constexpr int NamesakeCount = 6;
inline constexpr const char* MarkupNickname = "<size=99>Big";

/// Publishes the first `count` of them, each with a town and an entry in each of the ranking's last `weeks` weeks,
/// this one included; the past weeks' scores are closed. Frames, nickname themes and the time of their last change
/// differ from player to player. They are the same players each time. Prints the name and tag to search for.
void Add(LocalCloud& cloud, int count, int weeks = 1);

/// What the samples do for one player, in order from the first sample: befriend them, then ask them, and the first
/// of all name them as their inviter.
struct Relations {
    int Friends = 0;
    int Requests = 0;
    int Referrals = 0;
};

/// Acts as the samples through the server's functions, so that every rule holds. The samples must be there.
void Befriend(LocalCloud& cloud, const Account& player, const Relations& relations);

}  // namespace qm::SamplePlayers
