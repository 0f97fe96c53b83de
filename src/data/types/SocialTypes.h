#pragma once

#include "core/Enum.h"

namespace qm {

/// Received: they asked this player. Requested: this player asked them.
QM_ENUM(FriendRelationState, Received, Requested, Mutual);

/// Addressed to one player, or to everybody.
QM_ENUM(MailScope, Personal, Global);

}  // namespace qm
