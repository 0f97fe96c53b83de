#pragma once

#include <vector>

#include "backend/services/IPushTokenBackend.h"

namespace qm::PushTokenMerge {

inline constexpr int MaxTokensPerUser = 5;

/// The newest tokens, newest first. The incoming entry replaces any with its token; entries without one are dropped.
std::vector<PushTokenEntryDto> Merge(std::vector<PushTokenEntryDto> existing, const PushTokenEntryDto& incoming);

}  // namespace qm::PushTokenMerge
