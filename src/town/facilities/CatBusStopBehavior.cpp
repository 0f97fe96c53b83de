/*
 * Shows the state of all the player's bus trips through one animated bus, with a bubble on arrival
 * and a counter of seated passengers. A refresh reads the save and the clock, reduces the slots to
 * a single state, and passes it to the animation, the bubble, the counter and a timer for the next
 * arrival. That timer, seat changes, a newly registered boarding service and the app's return from
 * pause each ask for another refresh. The skin and state applied last are remembered, so a refresh
 * that changes nothing doesn't restart the clip.
 */
#include "town/facilities/CatBusStopBehavior.h"

#include <algorithm>
#include <limits>
#include <typeindex>

#include <fmt/format.h>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "core/Random.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/scene/Fields.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tasks/Waits.h"
#include "engine/text/WorldLabel.h"
#include "framework/core/SceneServices.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/reddot/RedDotServices.h"
#include "town/rules/bus/CatBusClock.h"
#include "town/rules/bus/CatBusLogic.h"
#include "town/scene/ITownRenderSource.h"
#include "ui/windows/facilities/TownFacilityEntry.h"

namespace qm {

QM_COMPONENT(TileObject4010CatBusBehavior);

namespace {

void LogMissingClip(std::string_view clip) {
    Log::Error("[CatBus] 버스 스파인에 '{}' 이 없습니다 ({} 키 규약 확인).", clip,
               TileObject4010CatBusBehavior::RigFileName);
}

// Without a registered render source the town counts as the player's own.
bool IsVisitedTown() {
    const auto source = SceneServices::TryGet<ITownRenderSource>();
    return source && !source->IsInteractive();
}

}  // namespace

TileObject4010CatBusBehavior::TileObject4010CatBusBehavior()
    : TileObjectRegionPresetBehavior(
          {.TileObjectId = GameConstants::CatBusTileObjectId, .Feature = FeatureType::CatBus}) {}

// Chooses a clip by where the bus comes from. Idle to Running plays the departure with its sounds;
// Running to Arrived plays the approach and then loops. With no earlier state, as on entering the
// town during a trip, the bus is put straight into its final pose or loop, silently.
TileObject4010CatBusBehavior::ClipPlan TileObject4010CatBusBehavior::PlanStateClip(
    std::optional<CatBusSlotState> applied, CatBusSlotState state) {
    switch (state) {
        case CatBusSlotState::Running:
            if (applied == CatBusSlotState::Idle) return {.Clip = RunningDepartAnimation, .PlaysDepartSounds = true};
            return {.Clip = RunningDepartAnimation, .StartsAtEnd = true};
        case CatBusSlotState::Arrived:
            if (applied == CatBusSlotState::Running) {
                return {.Clip = ArrivedApproachAnimation, .PlaysArrivalSounds = true, .ThenLoop = ArrivedLoopAnimation};
            }
            return {.Clip = ArrivedLoopAnimation, .Loop = true};
        case CatBusSlotState::Idle: break;
    }
    return {.Clip = IdleAnimation, .Loop = true};
}

// One bus stands for several slots, so they are ranked: any arrival wins, then a usable idle slot,
// then a running trip. One slot running and a usable one idle gives Idle; if the idle one isn't
// usable, the result is Running. No slots at all gives Idle.
CatBusSlotState TileObject4010CatBusBehavior::ResolveWorldState(const PlayerSaveData& save, std::int64_t now) {
    const CatBusLogic& bus = GameLogic::CatBus();
    const bool isPackageActive = bus.IsPackageActive(save, now);
    bool hasUsableIdle = false;
    bool hasRunning = false;
    for (int slot = 0; slot < std::ssize(save.CatBus().Slots()); ++slot) {
        switch (bus.GetSlotState(save, slot, now)) {
            case CatBusSlotState::Arrived: return CatBusSlotState::Arrived;
            case CatBusSlotState::Running: hasRunning = true; break;
            case CatBusSlotState::Idle: hasUsableIdle |= CatBusLogic::IsSlotUsable(slot, isPackageActive); break;
        }
    }
    return !hasUsableIdle && hasRunning ? CatBusSlotState::Running : CatBusSlotState::Idle;
}

// The lowest usable idle slot is the one being boarded; the seat counter and the horn both go by
// it.
int TileObject4010CatBusBehavior::ResolveBoardingSlot(const PlayerSaveData& save, std::int64_t now) {
    const CatBusLogic& bus = GameLogic::CatBus();
    const bool isPackageActive = bus.IsPackageActive(save, now);
    for (int slot = 0; slot < bus.GetSlotCount(save); ++slot) {
        if (CatBusLogic::IsSlotUsable(slot, isPackageActive) &&
            bus.GetSlotState(save, slot, now) == CatBusSlotState::Idle)
            return slot;
    }
    return NoSlotIndex;
}

void TileObject4010CatBusBehavior::Bind(Fields& fields) {
    TileObjectRegionPresetBehavior::Bind(fields);
    fields.Required("_busSpine", _busSpine);
    fields.Optional("_boardingProgressText", _boardingProgressText);
}

void TileObject4010CatBusBehavior::OnEnable() {
    // The boarding service may be registered after this component is enabled, so its arrival is
    // watched for and leads to a refresh.
    _boardingArrivals = SceneServices::OnServiceRegistered().Watch([this](std::type_index type) {
        if (type == typeid(ICatBusBoarding)) Refresh();
    });
    SubscribeBoarding();
    TileObjectRegionPresetBehavior::OnEnable();
}

void TileObject4010CatBusBehavior::Start() {
    SubscribeBoarding();
    TileObjectRegionPresetBehavior::Start();
}

void TileObject4010CatBusBehavior::OnDisable() {
    TileObjectRegionPresetBehavior::OnDisable();
    _boardingArrivals.Run();
    _seatChanges.Run();
    _boarding = nullptr;
    CancelWaits();
    // Forgetting what was applied makes the next enable set skin and clip anew, as a first showing
    // and not as a change from the old state.
    _hasAppliedSpineState = false;
    _hasAppliedSkin = false;
}

// Trips are timed in epoch seconds, so one may have ended while the app was paused.
void TileObject4010CatBusBehavior::OnApplicationPause(bool paused) {
    if (paused || !IsActiveAndEnabled()) return;
    Refresh();
    CatBusRedDotService::Sync();
}

bool TileObject4010CatBusBehavior::EvaluateUnlocked(const PlayerSaveData* save) {
    const bool localUnlocked = save && GameLogic::CatBus().IsUnlocked(*save);
    if (!IsVisitedTown()) return localUnlocked;
    return ResolveUnlockedForRender(ResolvePresetRegionIndex(GameConstants::CatBusTileObjectId), localUnlocked);
}

// Null in a visited town, so that the player's own trips are never shown on someone else's bus.
const PlayerSaveData* TileObject4010CatBusBehavior::OwnTripsSave(const PlayerSaveData* save) const {
    return IsVisitedTown() ? nullptr : save;
}

void TileObject4010CatBusBehavior::OnRefresh(const PlayerSaveData* save, bool isUnlocked, bool /*wasUnlocked*/) {
    SubscribeBoarding();
    const PlayerSaveData* own = OwnTripsSave(save);
    if (!isUnlocked || !own) {
        CancelWaits();
        DespawnBubble();
        RefreshSeatCounter(nullptr, 0);
        // A visited town's bus just stands there: its trips are its owner's.
        if (isUnlocked && save) EnsureStateAnimation(CatBusSlotState::Idle, false);
        return;
    }
    // Read once, so that the state, the counter and the timer agree even if a trip ends during the
    // refresh.
    const std::int64_t now = CatBusClock::NowEpochSeconds();
    const CatBusSlotState state = ResolveWorldState(*own, now);
    EnsureStateAnimation(state, GameLogic::CatBus().IsPackageActive(*own, now));
    if (state == CatBusSlotState::Arrived) {
        EnsureBubbleSpawned();
    } else {
        DespawnBubble();
    }
    RefreshSeatCounter(own, now);
    ScheduleArrivalWait(*own, now);
}

// The skin goes first, because applying it resets the pose that the clip then builds on. A skin
// change alone leaves the current clip on its track. When PlayState fails, the state isn't
// recorded, so the next refresh tries again.
void TileObject4010CatBusBehavior::EnsureStateAnimation(CatBusSlotState state, bool isEnhancedSkin) {
    if (!_busSpine || !_busSpine->State() || !_busSpine->Skeleton()) return;
    const bool skinChanged = !_hasAppliedSkin || isEnhancedSkin != _appliedIsEnhancedSkin;
    if (skinChanged) ApplySkin(isEnhancedSkin);
    if (_hasAppliedSpineState && state == _appliedSpineState) {
        if (!skinChanged) return;
    } else if (!PlayState(state)) {
        return;
    }
    _appliedSpineState = state;
    _hasAppliedSpineState = true;
    if (state == CatBusSlotState::Idle) {
        RestartIdlePerformance();
    } else if (_idlePerformanceCancellation) {
        // Left running, the idle routine would put its clips on the same track, over the departure
        // or arrival.
        std::exchange(_idlePerformanceCancellation, std::nullopt)->Cancel();
    }
}

bool TileObject4010CatBusBehavior::ApplySkin(bool isEnhancedSkin) {
    // Recorded before the lookup, so a missing skin is logged once and not on each refresh.
    _hasAppliedSkin = true;
    _appliedIsEnhancedSkin = isEnhancedSkin;
    const std::string_view name = isEnhancedSkin ? EnhancedSkinName : NormalSkinName;
    Skeleton& skeleton = *_busSpine->Skeleton();
    if (!skeleton.Data().FindSkin(name)) {
        Log::Error("[CatBus] 버스 스파인에 스킨 '{}' 이 없습니다 ({} 스킨 규약 확인).", name, RigFileName);
        return false;
    }
    skeleton.SetSkin(name);
    // In Spine a new skin's attachments may not show until the slots return to their setup pose.
    skeleton.SetToSetupPose();
    return true;
}

bool TileObject4010CatBusBehavior::PlayState(CatBusSlotState state) {
    const ClipPlan plan = PlanStateClip(AppliedState(), state);
    // Both clips are checked before the track is touched, so a missing follow-up clip leaves the
    // present animation as it is.
    for (const std::string_view clip : {plan.Clip, plan.ThenLoop}) {
        if (!clip.empty() && !_busSpine->HasAnimation(clip)) {
            LogMissingClip(clip);
            return false;
        }
    }
    _busSpine->Skeleton()->SetToSetupPose();
    AnimationState& tracks = *_busSpine->State();
    const TrackEntryPtr entry = tracks.SetAnimation(BusTrackIndex, plan.Clip, plan.Loop);
    if (plan.StartsAtEnd) {
        // Starting a clip that doesn't loop at its full length holds its last frame, and a mix of
        // 0 keeps the earlier clip from blending in.
        entry->TrackTime = entry->Duration();
        entry->MixDuration = 0;
    }
    if (plan.PlaysDepartSounds || plan.PlaysArrivalSounds) PlaySfx(CarStartSfxKey);
    if (plan.PlaysDepartSounds) PlaySfx(CarTireSkidSfxKey);
    // The engine sound starts with the clip in both directions. The skid follows at once on
    // departure, but on arrival it waits until the approach clip has ended.
    if (plan.PlaysArrivalSounds) entry->OnComplete.Subscribe(this, [] { PlaySfx(CarTireSkidSfxKey); });
    if (!plan.ThenLoop.empty()) tracks.AddAnimation(BusTrackIndex, plan.ThenLoop, true);
    // Advancing by zero seconds applies the new pose now without moving the clip on.
    _busSpine->Advance(0);
    return true;
}

// Two passengers with a seat count of 4 read "2/4". The text is hidden when nobody is seated, and
// also without a save, a free slot, a boarding service or a config.
void TileObject4010CatBusBehavior::RefreshSeatCounter(const PlayerSaveData* save, std::int64_t now) {
    if (!_boardingProgressText) return;
    const int slot = save ? ResolveBoardingSlot(*save, now) : NoSlotIndex;
    const CatBusConfigData* config = slot != NoSlotIndex && _boarding ? GameLogic::CatBus().GetConfig() : nullptr;
    const int seated = config ? static_cast<int>(_boarding->GetSeatedInstanceIds(slot).size()) : 0;
    const bool shows = seated > 0;
    if (shows) _boardingProgressText->SetText(fmt::format("{}/{}", seated, config->SeatCount));
    SetActive(_boardingProgressText->Object(), shows);
}

// Replaces the earlier wait, so at most one is pending. With 30 and 12 seconds left on two trips
// it waits 13; the extra second puts the refresh past the arrival. The refresh then sets the wait
// for the other trip. The maximum value means that no trip is running.
void TileObject4010CatBusBehavior::ScheduleArrivalWait(const PlayerSaveData& save, std::int64_t now) {
    if (_arrivalWaitCancellation) std::exchange(_arrivalWaitCancellation, std::nullopt)->Cancel();
    const CatBusLogic& bus = GameLogic::CatBus();
    std::int64_t soonest = std::numeric_limits<std::int64_t>::max();
    for (int slot = 0; slot < std::ssize(save.CatBus().Slots()); ++slot) {
        if (bus.GetSlotState(save, slot, now) == CatBusSlotState::Running)
            soonest = std::min(soonest, bus.GetRemainingSeconds(save, slot, now));
    }
    if (soonest == std::numeric_limits<std::int64_t>::max()) return;
    WaitForArrival(static_cast<float>(soonest) + 1, _arrivalWaitCancellation.emplace().Token()).Forget();
}

Task<> TileObject4010CatBusBehavior::WaitForArrival(float seconds, CancellationToken token) {
    co_await DelayUnscaled(seconds, token);
    // Dropped before Refresh, which would otherwise find this wait still stored and cancel the
    // task that is running it.
    _arrivalWaitCancellation.reset();
    Refresh();
    CatBusRedDotService::Sync();
}

// The old routine is cancelled before its source is replaced, since two at once would both write
// to the bus track.
void TileObject4010CatBusBehavior::RestartIdlePerformance() {
    if (_idlePerformanceCancellation) _idlePerformanceCancellation->Cancel();
    PerformIdle(_idlePerformanceCancellation.emplace().Token()).Forget();
}

// Repeats until cancelled: a random pause, the performance once, then the idle loop queued behind
// it. The spine is checked after each pause because it may have gone in the meantime, and a
// missing clip ends the routine after one log line.
Task<> TileObject4010CatBusBehavior::PerformIdle(CancellationToken token) {
    while (true) {
        co_await Delay(Random::Shared().Range(IdlePerformanceMinIntervalSec, IdlePerformanceMaxIntervalSec), token);
        if (!_busSpine || !_busSpine->State()) co_return;
        if (!_busSpine->HasAnimation(IdlePerformanceAnimation)) co_return LogMissingClip(IdlePerformanceAnimation);
        _busSpine->State()->SetAnimation(BusTrackIndex, IdlePerformanceAnimation, false);
        _busSpine->State()->AddAnimation(BusTrackIndex, IdleAnimation, true);
    }
}

void TileObject4010CatBusBehavior::CancelWaits() {
    if (_arrivalWaitCancellation) std::exchange(_arrivalWaitCancellation, std::nullopt)->Cancel();
    if (_idlePerformanceCancellation) std::exchange(_idlePerformanceCancellation, std::nullopt)->Cancel();
}

// Called from several places, so it returns early while the same service is being watched.
// Otherwise the old watch ends before the new one starts, which keeps a seat change from causing
// two refreshes.
void TileObject4010CatBusBehavior::SubscribeBoarding() {
    const auto boarding = SceneServices::TryGet<ICatBusBoarding>();
    if (_seatChanges && boarding == _boarding) return;
    _seatChanges.Run();
    _boarding = boarding;
    if (_boarding) _seatChanges = _boarding->OnSeatsChanged.Watch([this] { Refresh(); });
}

// The horn sounds when the player's own bus has a slot free for boarding; the window opens either
// way.
void TileObject4010CatBusBehavior::OnTileTapped() {
    const PlayerSaveData* save = OwnTripsSave(FindCurrentSave());
    if (save && ResolveBoardingSlot(*save, CatBusClock::NowEpochSeconds()) != NoSlotIndex) PlaySfx(CarHornSfxKey);
    TownFacilityEntry::OpenCatBus();
}

}  // namespace qm
