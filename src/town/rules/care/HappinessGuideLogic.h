#pragma once

#include <vector>

#include "core/Enum.h"

namespace qm {

QM_ENUM(HappinessGuideRuleKind, Feed, Play, Facility, PoopCleanup, OfflineDecay, ConsecutiveLift = 6);

/// One line of the guide. Its figures are points, but for OfflineDecay the minutes that a point takes.
struct HappinessGuideRule {
    HappinessGuideRuleKind Kind = HappinessGuideRuleKind::Feed;
    bool IsGain = false;
    int MinValue = 0;
    int MaxValue = 0;

    bool HasValue() const { return MinValue > 0 && MaxValue > 0; }
    bool operator==(const HappinessGuideRule&) const = default;
};

/// What raises and lowers happiness, worked out from the tables so that the guide cannot disagree with them. The lists
/// last until other tables are loaded.
namespace HappinessGuideLogic {
const std::vector<HappinessGuideRule>& GetGainRules();
const std::vector<HappinessGuideRule>& GetDrainRules();
}  // namespace HappinessGuideLogic

}  // namespace qm
