/*
 * Keeps the happiness of owned cats: gains from mounting, meals, play and cleaning, losses from
 * repeated lifting, and drift over time, both online and away. Values live in the save records,
 * while _memories holds what lasts only for the session, such as mount subscriptions, meal and
 * lift times and unspent drift. Work on spawned cats starts in BindWhenUnlocked, once the feature
 * is unlocked and the lifecycle services are there. Changes of value from every source end in
 * Write, which updates the records first and then the town cats, the timeline and the listeners.
 * Effects over cats are shown at once or queued and played one per frame.
 */
#include "town/cats/happiness/HappinessSystem.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/rank/WeeklyScoreLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "town/cats/behavior/CatBehaviorController.h"
#include "town/cats/life/ICatLifecycle.h"
#include "town/facilities/FeedingStationBehavior.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/registry/TownRuntimeSet.h"
#include "town/rules/care/CatPoopLogic.h"
#include "town/rules/care/FeedLogic.h"
#include "town/rules/care/HappinessLogic.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/worldui/TownWorldUiSystem.h"

namespace qm {
namespace {

bool IsUnlocked() {
    return GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::Happiness);
}

// The list holds the save's own records, not copies, so writing through them changes the save and
// needs MarkDirty. Records without a kind or an instance id are left out, and with no save the
// list is empty.
RecordList<CatSaveRecord> OwnedCats() {
    RecordList<CatSaveRecord> cats;
    if (PlayerSaveData* save = FindCurrentSave()) {
        std::ranges::copy_if(save->Cats(), std::back_inserter(cats),
                             [](const auto& cat) { return cat->CatId > 0 && !cat->CatInstanceId.empty(); });
    }
    return cats;
}

// Uses the cat without testing it, so whoever raises OnWorldFeedback must pass a live one.
void ShowOverCat(Handle<CatBehaviorController> cat, bool isGain) {
    TownWorldUiSystem::FindOrCreateInstance()->PlayHappinessChange(cat, cat->Object().Position(), isGain);
}

}  // namespace

QM_COMPONENT(HappinessSystem);

// The lifecycle services are looked up once here, and binding does nothing if either is absent.
// The unlock watch is set before the first attempt to bind, so an unlock that comes at any later
// moment is caught.
void HappinessSystem::OnEnable() {
    SceneServices::Register<IHappinessQuery>(this);
    SceneServices::Register<IHappinessGain>(this);
    _pendingQuery = SceneServices::TryGet<ICatLifecycleQuery>();
    _lifecycleEvents = SceneServices::TryGet<ICatLifecycleEvents>();
    OnWorldFeedback.Subscribe(&ShowOverCat);
    _featureUnlocks = GameLogic::FeatureUnlock().OnFeatureUnlocked.Watch([this](FeatureType feature) {
        if (feature == FeatureType::Happiness) BindWhenUnlocked();
    });
    BindWhenUnlocked();
}

// Emptying _boundQuery is what allows the next enable to bind again. Clearing _memories also ends
// the mount subscriptions stored in it, and forgets feeding cooldowns and recent lifts.
void HappinessSystem::OnDisable() {
    SceneServices::Unregister<IHappinessQuery>(this);
    SceneServices::Unregister<IHappinessGain>(this);
    _featureUnlocks.Run();
    if (_lifecycleEvents) {
        _lifecycleEvents->OnCatSpawned.Unsubscribe(this);
        _lifecycleEvents->OnCatDespawned.Unsubscribe(this);
    }
    _boundQuery = {};
    _memories.clear();
    _timelineBuffer.Clear();
    _pendingWorldFeedbacks.clear();
    _sinceLastTickSeconds = 0;
}

void HappinessSystem::BindWhenUnlocked() {
    // Asking may itself announce the unlock, and so bind.
    if (!_pendingQuery || !_lifecycleEvents || !IsUnlocked() || _boundQuery) return;
    // Set before anything else, because it marks the binding as done and FindSpawnedCat depends on
    // it during the catch-up below.
    _boundQuery = _pendingQuery;
    _lifecycleEvents->OnCatSpawned.Subscribe(this, &HappinessSystem::HandleCatSpawned);
    _lifecycleEvents->OnCatDespawned.Subscribe(this, [this](const std::string& id) { _memories.erase(id); });
    // The spawn event tells only of later cats, so those already in town are passed through the
    // same handler by hand.
    for (const auto& [id, cat] : _boundQuery->SpawnedCats()) HandleCatSpawned(id, cat);
    RunOfflineCatchUp();
}

// Assigning Mounts replaces the subscription of an earlier spawn under the same id, so one mount
// is not counted twice. The saved value is then shown on the new cat, which does not know it yet.
void HappinessSystem::HandleCatSpawned(const std::string& catInstanceId, Handle<CatBehaviorController> cat) {
    if (!cat) return;
    _memories[catInstanceId].Mounts = cat->OnTileObjectMountCompleted.Watch(
        [this, catInstanceId](CatTargetHandle target) { HandleMount(catInstanceId, target); });
    const int value = GetHappiness(catInstanceId);
    cat->SetHappiness(HappinessLogic::GetState(value), value);
}

Handle<CatBehaviorController> HappinessSystem::FindSpawnedCat(const std::string& catInstanceId) const {
    return _boundQuery ? _boundQuery->TryGetSpawnedCat(catInstanceId) : nullptr;
}

void HappinessSystem::Update() {
    PlayNextQueuedFeedback();
    if (!_boundQuery) return;
    _sinceLastTickSeconds += Time::Delta();
    if (_sinceLastTickSeconds >= TickEvalIntervalSeconds) TickOnlineRegression(std::exchange(_sinceLastTickSeconds, 0));
}

// Pausing stamps every owned cat, changed or not. Write stamps only cats whose value changes, so
// without this a cat that held steady would have its online time counted as time away on resume.
void HappinessSystem::OnApplicationPause(bool paused) {
    if (!paused) return RunOfflineCatchUp();
    const auto cats = OwnedCats();
    const std::string now = ServerTimeProvider::UtcNow().ToRoundTrip();
    for (const auto& cat : cats) cat->LastHappinessUpdateAt = now;
    if (!cats.empty()) CurrentSave().MarkDirty();
}

HappinessState HappinessSystem::GetState(const std::string& catInstanceId) const {
    return HappinessLogic::GetState(GetHappiness(catInstanceId));
}

// An unknown cat reads as 0, the same as an owned cat whose value is 0.
int HappinessSystem::GetHappiness(const std::string& catInstanceId) const {
    const auto record = CatSpawnLogic::TryFindOwnedCatByInstanceId(catInstanceId);
    return record ? record->HappinessValue : 0;
}

bool HappinessSystem::IsFeedCooldownActive(const CatBehaviorController& cat) const {
    const auto id = _boundQuery ? _boundQuery->TryGetCatInstanceId(cat) : std::nullopt;
    return id && IsFeedCooldownActive(*id);
}

// Measured on the engine clock from the last meal in this session: a meal at 100 with a cooldown
// of 30 blocks until just before 130. A cat without a remembered meal, or a missing configuration,
// means no cooldown.
bool HappinessSystem::IsFeedCooldownActive(const std::string& catInstanceId) const {
    const FeedConfigData* config = GameDataContainer::FeedConfig();
    const auto memory = _memories.find(catInstanceId);
    return config && memory != _memories.end() && memory->second.LastMealTime &&
           Time::Now() - *memory->second.LastMealTime < config->CatEatCooldownSec;
}

// The target is resolved through the registry, and one that is no longer registered is ignored.
// Other objects give happiness at once if their data row has a positive gain.
void HappinessSystem::HandleMount(const std::string& catInstanceId, CatTargetHandle target) {
    const auto registry = SceneServices::TryGet<ITileObjectRegistry>();
    const auto tileObject = registry ? registry->TryGetTileObjectController(target) : nullptr;
    if (!tileObject) return;
    // At the feeding station it is the meal that counts, once it is eaten.
    if (tileObject->TileObjectId() == TownRuntimeSet::FeedingStationId) return MarkEating(catInstanceId, *tileObject);

    const TileObjectData* row = GameDataContainer::TileObjectsByIndex().Find(tileObject->TileObjectId());
    const auto record = CatSpawnLogic::TryFindOwnedCatByInstanceId(catInstanceId);
    if (!row || row->HappinessOnMount <= 0 || !record || !IsUnlocked()) return;
    Write({{record, HappinessLogic::ApplyMountGain(record->HappinessValue, row->HappinessOnMount)}},
          HappinessChangeReason::Mount, row->Index);
}

// Gives no happiness itself; it only marks the cat's slot as being eaten from, and
// ApplyFeedingGainForCat applies the gain. The slot is found through the cat's target id, which
// the station knows as the owner.
void HappinessSystem::MarkEating(const std::string& catInstanceId, const TileObjectBehaviorController& station) {
    const PlayerSaveData* save = FindCurrentSave();
    const auto cat = FindSpawnedCat(catInstanceId);
    if (!save || !cat) return;
    const int ownerId = cat->TargetId();
    const auto slotIndex = station.TryGetOwnerSlotIndex(ownerId);
    const FeedSaveDomain& feed = save->Feed();
    // The slot must be both unlocked and present in the saved list, as the two counts are stored
    // separately and the index is used directly below.
    if (!slotIndex || *slotIndex < 0 || *slotIndex >= feed.UnlockedSlotCount ||
        *slotIndex >= static_cast<int>(feed.StationSlots.size()))
        return;
    const FeedingStationSlotSaveRecord& slot = *feed.StationSlots[*slotIndex];
    if (slot.IsEmpty() || !GameLogic::Feed().GetFeedData(slot.FeedIndex)) return;
    if (const auto behavior =
            station.Object().GetComponentInChildren<TileObject4002FeedingStationBehavior>(Inactive::Include))
        behavior->MarkOwnerEating(ownerId, *slotIndex, slot.FeedIndex, catInstanceId);
}

void HappinessSystem::ApplyFeedingGainForCat(const std::string& catInstanceId, int feedIndex) {
    const FeedData* feed = catInstanceId.empty() ? nullptr : GameLogic::Feed().GetFeedData(feedIndex);
    if (!feed) return;
    // Remembered before the gain is worked out, so a meal that adds nothing still starts the
    // cooldown. An unknown feed has already returned and starts none.
    _memories[catInstanceId].LastMealTime = Time::Now();
    ApplyFeedingGain(catInstanceId, FeedLogic::CalculateHappinessGain(feed, GetHappiness(catInstanceId)), feedIndex);
}

// A meal never lowers happiness. Letting a negative amount through would also play the sad effect
// in ApplyDelta.
void HappinessSystem::ApplyFeedingGain(const std::string& catInstanceId, int amount, int feedIndex) {
    if (amount > 0) ApplyDelta(catInstanceId, amount, HappinessChangeReason::Feeding, feedIndex);
}

// Keeps a sliding window of lift times. With a window of 10 seconds and lifts at 0, 4 and 11, the
// third drops the first and leaves two to be counted.
void HappinessSystem::RecordLift(const CatBehaviorController& cat) {
    const auto id = _boundQuery && IsUnlocked() ? _boundQuery->TryGetCatInstanceId(cat) : std::nullopt;
    if (!id) return;
    std::vector<double>& lifts = _memories[*id].LiftTimes;
    std::erase_if(lifts, [](double time) { return time < Time::Now() - HappinessLogic::ConsecutiveLiftWindowSeconds; });
    lifts.push_back(Time::Now());
    if (!HappinessLogic::IsConsecutiveLiftPenaltyTriggered(static_cast<int>(lifts.size()))) return;
    // Emptied after a penalty, so the next one needs a full new run of lifts instead of following
    // on each further lift.
    lifts.clear();
    ApplyDelta(*id, -HappinessLogic::ConsecutiveLiftPenalty, HappinessChangeReason::ConsecutiveLift);
}

// Every owned cat gains, in town or not, but only the one that played shows an effect.
void HappinessSystem::ApplyPlayGainToAllOwned(const std::string& primaryCatInstanceId, int catPlayActionId) {
    if (!IsUnlocked()) return;
    std::vector<Change> changes;
    for (const auto& cat : OwnedCats()) {
        changes.push_back({cat, HappinessLogic::ApplyPlayGain(cat->HappinessValue),
                           cat->CatInstanceId == primaryCatInstanceId ? Feedback::AtOnce : Feedback::None});
    }
    Write(std::move(changes), HappinessChangeReason::Play, catPlayActionId);
}

// False means that nothing could be given: no configuration, no positive gain, no save, or the
// feature still locked. True does not promise a change, since cats that cannot rise further are
// dropped by Write.
bool HappinessSystem::ApplyPoopCleanupGainToAllOwned(int cleanedCount) {
    const CatPoopConfigData* config = GameDataContainer::CatPoopConfig();
    if (!config) {
        Log::Error("[HappinessSystem] CatPoopConfig가 없어 똥 치우기 보상을 지급하지 못했습니다.");
        return false;
    }
    const int gain = CatPoopLogic::CleanupHappinessGain(cleanedCount, config->CleanupHappinessGain);
    if (gain <= 0 || !FindCurrentSave() || !IsUnlocked()) return false;

    std::vector<Change> changes;
    for (const auto& cat : OwnedCats()) {
        changes.push_back({cat, HappinessLogic::ApplyDelta(cat->HappinessValue, gain), Feedback::Queued});
    }
    Write(std::move(changes), HappinessChangeReason::PoopCleanup);
    // Must follow Write, which fills the queue. The effects then play from the lowest world y
    // upwards, and cats at equal height keep their order. Effects still waiting from an earlier
    // cleanup are sorted in with them.
    std::ranges::stable_sort(_pendingWorldFeedbacks, {}, &PendingWorldFeedback::WorldY);
    return true;
}

void HappinessSystem::ApplyDelta(const std::string& catInstanceId, int delta, HappinessChangeReason reason,
                                 int contextId) {
    const auto record = CatSpawnLogic::TryFindOwnedCatByInstanceId(catInstanceId);
    if (!record || !IsUnlocked()) return;
    const int newValue = HappinessLogic::ApplyDelta(record->HappinessValue, delta);
    // Only a real change goes to Write. A gain that leaves the value as it was ends here without
    // any effect.
    if (newValue != record->HappinessValue) return Write({{record, newValue}}, reason, contextId);
    // A cat that cannot get any sadder still shows that it minds.
    if (const auto cat = FindSpawnedCat(catInstanceId); cat && delta < 0) OnWorldFeedback.Raise(cat, false);
}

// Drift moves in whole steps, so time that has not yet paid for one is carried over per cat. If 75
// seconds have gathered and the step spends 60, the remaining 15 wait for the next tick. Cats
// outside the town get a memory entry here too, so they drift as well.
void HappinessSystem::TickOnlineRegression(double sliceSeconds) {
    std::vector<Change> changes;
    for (const auto& cat : OwnedCats()) {
        const CatData* kind = GameDataContainer::CatsByIndex().Find(cat->CatId);
        if (!kind) continue;
        double& unspent = _memories[cat->CatInstanceId].UnspentDriftSeconds;
        unspent += sliceSeconds;
        const auto [newValue, spent] =
            HappinessLogic::ApplyOnlineRegression(cat->HappinessValue, kind->HappinessBaseline,
                                                  kind->HappinessGainInterval, kind->HappinessDrainInterval, unspent);
        unspent -= spent;
        changes.push_back({cat, newValue, Feedback::None});
    }
    Write(std::move(changes), HappinessChangeReason::OnlineRegression);
}

// Charges each cat for the time since its own stamp, then stamps it with the present so the same
// absence is not charged twice. A cat with an empty or unreadable stamp loses nothing and starts
// counting from now.
void HappinessSystem::RunOfflineCatchUp() {
    if (!FindCurrentSave()) return;
    const DateTime now = ServerTimeProvider::UtcNow();
    const std::string nowText = now.ToRoundTrip();
    std::vector<Change> changes;
    bool hasStamped = false;
    for (const auto& cat : OwnedCats()) {
        if (const auto stamp = DateTime::TryParseUtc(cat->LastHappinessUpdateAt)) {
            const double secondsAway = (now - *stamp).TotalSeconds();
            const CatData* kind = GameDataContainer::CatsByIndex().Find(cat->CatId);
            // A stamp at or after the present keeps its value and is not rewritten, so no decay is
            // worked out from a negative time. A cat of unknown kind is passed over in the same
            // way.
            if (secondsAway <= 0 || !kind) continue;
            const auto decayed =
                HappinessLogic::ApplyOfflineDecay(cat->HappinessValue, kind->HappinessDrainInterval,
                                                  kind->HappinessOfflineIntervalMultiplier, secondsAway);
            changes.push_back({cat, decayed.NewValue, Feedback::None});
            // The absence has been settled as a whole, so seconds left over from online drift are
            // not added on top.
            _memories[cat->CatInstanceId].UnspentDriftSeconds = 0;
        } else if (!cat->LastHappinessUpdateAt.empty()) {
            Log::Warning("[HappinessSystem] LastHappinessUpdateAt '{}'(cat={}) 파싱 실패. now로 리셋합니다.",
                         cat->LastHappinessUpdateAt, cat->CatInstanceId);
        }
        cat->LastHappinessUpdateAt = nowText;
        hasStamped = true;
    }
    // Marked here as well as in Write, because stamps may have moved although no value did, and
    // Write returns early in that case.
    if (hasStamped) CurrentSave().MarkDirty();
    Write(std::move(changes), HappinessChangeReason::OfflineDecay);
    // Raised even when no cat changed, so listeners can rely on it whenever a save exists.
    OnOfflineCatchUpCompleted.Raise();
}

/// However many cats change, the save's watchers hear of it once and the week's score is added to once.
void HappinessSystem::Write(std::vector<Change> changes, HappinessChangeReason reason, int contextId) {
    // Unchanged entries go before infos is built, because the last loop reads changes and infos by
    // the same index.
    std::erase_if(changes, [](const Change& change) { return change.NewValue == change.Record->HappinessValue; });
    if (changes.empty()) return;

    const DateTime now = ServerTimeProvider::UtcNow();
    const std::string stamp = now.ToRoundTrip();
    std::vector<HappinessChangeInfo> infos;
    // All records are written before any listener is called, so a handler that looks at another
    // cat of the same batch sees its new value.
    for (const auto& [record, newValue, feedback] : changes) {
        const int oldValue = std::exchange(record->HappinessValue, newValue);
        record->LastHappinessUpdateAt = stamp;
        infos.push_back({record->CatInstanceId, oldValue, newValue, reason, feedback != Feedback::None});
    }
    CurrentSave().MarkDirty();
    // Counts cats that rose, not points: three cats up by 5 and one down by 2 give 3.
    const auto raisedCount = std::ranges::count_if(infos, [](const auto& info) { return info.Delta() > 0; });
    WeeklyScoreLogic::AddHappinessRaiseScore(CurrentSave(), static_cast<int>(raisedCount), now);

    for (size_t i = 0; i < infos.size(); ++i) {
        const HappinessChangeInfo& info = infos[i];
        const auto cat = FindSpawnedCat(info.CatInstanceId);
        if (cat) cat->SetHappiness(HappinessLogic::GetState(info.NewValue), info.NewValue);
        _timelineBuffer.TryRecord(info.CatInstanceId, static_cast<int>(reason), info.Delta(),
                                  IsRepresentativeTimelineEvent(reason), contextId);
        OnHappinessChanged.Raise(info);
        // A cat outside the town still has its change recorded and announced; only the effect over
        // its head is skipped.
        if (!cat) continue;
        if (changes[i].Feedback == Feedback::AtOnce) OnWorldFeedback.Raise(cat, info.Delta() > 0);
        if (changes[i].Feedback == Feedback::Queued) {
            _pendingWorldFeedbacks.push_back({cat, info.Delta() > 0, cat->Object().Position().y});
        }
    }
}

// Taking one entry per frame spreads the effects of a cleanup over time. The entry is copied and
// removed before it is raised, and a cat that has gone since it was queued uses up its frame
// without an effect.
void HappinessSystem::PlayNextQueuedFeedback() {
    if (_pendingWorldFeedbacks.empty()) return;
    const PendingWorldFeedback next = _pendingWorldFeedbacks.front();
    _pendingWorldFeedbacks.pop_front();
    if (next.Cat) OnWorldFeedback.Raise(next.Cat, next.IsGain);
}

}  // namespace qm
