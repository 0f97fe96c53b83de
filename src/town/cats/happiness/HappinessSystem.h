#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/gamedata/rows/CatCareData.h"
#include "engine/scene/Component.h"
#include "town/cats/CatTarget.h"
#include "town/cats/happiness/IHappiness.h"

namespace qm {

class ICatLifecycleEvents;
class ICatLifecycleQuery;
class TileObjectBehaviorController;
struct CatSaveRecord;

/// The only writer of the cats' happiness while the town runs: what care gains, what rough handling and absence cost,
/// and the slow drift back to each cat's nature. It must be enabled after the cats' lifecycle, and sleeps until the
/// feature is unlocked.
class HappinessSystem final : public Component, public IHappinessQuery, public IHappinessGain {
public:
    static constexpr float TickEvalIntervalSeconds = 5;

    /// A gain (true) or a loss is to be shown over this cat now.
    Event<Handle<CatBehaviorController>, bool> OnWorldFeedback;

    bool IsTownActive() const { return static_cast<bool>(_boundQuery); }
    HappinessState GetState(const std::string& catInstanceId) const;
    int GetHappiness(const std::string& catInstanceId) const override;
    std::span<const HappinessTimelineEntry> GetHappinessTimeline(const std::string& catInstanceId) const override {
        return _timelineBuffer.GetEntries(catInstanceId);
    }
    bool IsFeedCooldownActive(const CatBehaviorController& cat) const override;
    bool IsFeedCooldownActive(const std::string& catInstanceId) const override;

    void ApplyPlayGainToAllOwned(const std::string& primaryCatInstanceId, int catPlayActionId) override;
    bool ApplyPoopCleanupGainToAllOwned(int cleanedCount) override;
    void ApplyFeedingGainForCat(const std::string& catInstanceId, int feedIndex) override;
    void ApplyFeedingGain(const std::string& catInstanceId, int amount, int feedIndex);
    void RecordLift(const CatBehaviorController& cat) override;

private:
    /// What is remembered of a cat while it is in the town.
    struct CatMemory {
        Subscription Mounts;
        /// Seconds that have not yet amounted to a point.
        double UnspentDriftSeconds = 0;
        std::vector<double> LiftTimes;
        std::optional<double> LastMealTime;
    };
    enum class Feedback { None, AtOnce, Queued };
    struct Change {
        std::shared_ptr<CatSaveRecord> Record;
        int NewValue = 0;
        HappinessSystem::Feedback Feedback = Feedback::AtOnce;
    };
    struct PendingWorldFeedback {
        Handle<CatBehaviorController> Cat;
        bool IsGain = false;
        float WorldY = 0;
    };

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    void BindWhenUnlocked();
    void HandleCatSpawned(const std::string& catInstanceId, Handle<CatBehaviorController> cat);
    void HandleMount(const std::string& catInstanceId, CatTargetHandle target);
    /// Tells the station which bowl the cat eats from, so that the meal counts when it gets up.
    void MarkEating(const std::string& catInstanceId, const TileObjectBehaviorController& station);
    Handle<CatBehaviorController> FindSpawnedCat(const std::string& catInstanceId) const;

    void ApplyDelta(const std::string& catInstanceId, int delta, HappinessChangeReason reason, int contextId = 0);
    void Write(std::vector<Change> changes, HappinessChangeReason reason, int contextId = 0);
    void TickOnlineRegression(double sliceSeconds);
    void RunOfflineCatchUp();
    void PlayNextQueuedFeedback();

    Handle<ICatLifecycleQuery> _pendingQuery;
    Handle<ICatLifecycleEvents> _lifecycleEvents;
    Handle<ICatLifecycleQuery> _boundQuery;
    Subscription _featureUnlocks;

    std::unordered_map<std::string, CatMemory> _memories;
    HappinessTimelineBuffer _timelineBuffer;
    /// Shown one a frame, from the bottom of the town upwards.
    std::deque<PendingWorldFeedback> _pendingWorldFeedbacks;
    float _sinceLastTickSeconds = 0;
};

}  // namespace qm
