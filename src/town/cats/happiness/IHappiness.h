#pragma once

#include <span>
#include <string>

#include "core/Enum.h"
#include "core/Event.h"
#include "town/rules/care/HappinessTimelineBuffer.h"

namespace qm {

class CatBehaviorController;

QM_ENUM(HappinessChangeReason, Mount, Play, PassiveSocial, ConsecutiveLift, Feeding, OnlineRegression, OfflineDecay,
        Debug, PoopCleanup);

/// Whether such a change is worth a line in the cat's timeline.
constexpr bool IsRepresentativeTimelineEvent(HappinessChangeReason reason) {
    using enum HappinessChangeReason;
    return reason >= Mount && reason <= PoopCleanup && reason != OnlineRegression && reason != Debug;
}

struct HappinessChangeInfo {
    int Delta() const { return NewValue - OldValue; }

    std::string CatInstanceId;
    int OldValue = 0;
    int NewValue = 0;
    HappinessChangeReason Reason = HappinessChangeReason::Debug;
    bool ShowWorldFeedback = false;
};

/// How happy the player's cats are. In `SceneServices`.
class IHappinessQuery {
public:
    Event<const HappinessChangeInfo&> OnHappinessChanged;
    Event<> OnOfflineCatchUpCompleted;

    /// 0 for a cat that is not owned.
    virtual int GetHappiness(const std::string& catInstanceId) const = 0;
    /// Oldest first, and good until the next change.
    virtual std::span<const HappinessTimelineEntry> GetHappinessTimeline(const std::string& catInstanceId) const = 0;
    virtual bool IsFeedCooldownActive(const CatBehaviorController& cat) const = 0;
    virtual bool IsFeedCooldownActive(const std::string& catInstanceId) const = 0;

protected:
    ~IHappinessQuery() = default;
};

/// What the player's care does for it. In `SceneServices`.
class IHappinessGain {
public:
    /// Only the cat that played shows it.
    virtual void ApplyPlayGainToAllOwned(const std::string& primaryCatInstanceId, int catPlayActionId) = 0;
    virtual bool ApplyPoopCleanupGainToAllOwned(int cleanedCount) = 0;
    /// Also starts the cat's wait for its next meal.
    virtual void ApplyFeedingGainForCat(const std::string& catInstanceId, int feedIndex) = 0;
    /// No cat likes to be picked up again and again.
    virtual void RecordLift(const CatBehaviorController& cat) = 0;

protected:
    ~IHappinessGain() = default;
};

}  // namespace qm
