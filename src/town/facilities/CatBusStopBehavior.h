#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/Event.h"
#include "core/async/Cancellation.h"
#include "core/async/Task.h"
#include "town/bus/ICatBusBoarding.h"
#include "town/facilities/TileObjectRegionPresetBehavior.h"

namespace qm {

class SkeletonAnimation;
class WorldLabel;

/// The bus stop: a bus on a rig that shows at a glance whether a trip waits to be claimed, is away, or whether a bus
/// could leave. A tap, or a tap on the bubble over a bus that is back, opens the cat bus window.
class TileObject4010CatBusBehavior final : public TileObjectRegionPresetBehavior {
public:
    static constexpr int BusTrackIndex = 0;
    static constexpr std::string_view IdleAnimation = "tile_object@idle_0_loop";
    static constexpr std::string_view IdlePerformanceAnimation = "tile_object@idle_1_loop";
    static constexpr std::string_view RunningDepartAnimation = "tile_object@running_1shot";
    static constexpr std::string_view ArrivedApproachAnimation = "tile_object@arrived_1shot";
    static constexpr std::string_view ArrivedLoopAnimation = "tile_object@arrived_loop";
    static constexpr std::string_view CarStartSfxKey = "UI/sfx_ui_car_start";
    static constexpr std::string_view CarTireSkidSfxKey = "UI/sfx_ui_car_tireskid";
    static constexpr std::string_view CarHornSfxKey = "UI/sfx_ui_car_horn";
    static constexpr std::string_view NormalSkinName = "skin_1";
    /// Worn while the bus pass is active.
    static constexpr std::string_view EnhancedSkinName = "skin_2";
    static constexpr float IdlePerformanceMinIntervalSec = 6;
    static constexpr float IdlePerformanceMaxIntervalSec = 14;
    static constexpr int NoSlotIndex = -1;
    /// The rig, as the lines that report a part missing from it name it.
    static constexpr std::string_view RigFileName = "CatBusStop.skel";

    /// What the bus does on entering a state.
    struct ClipPlan {
        std::string_view Clip;
        bool Loop = false;
        /// Shown at its last frame, silently: a bus that left earlier is simply gone.
        bool StartsAtEnd = false;
        /// The start and the skid as it drives off.
        bool PlaysDepartSounds = false;
        /// The start now and the skid as it settles, then `ThenLoop`.
        bool PlaysArrivalSounds = false;
        std::string_view ThenLoop;
    };

    /// `applied` is none on the first display.
    static ClipPlan PlanStateClip(std::optional<CatBusSlotState> applied, CatBusSlotState state);
    /// A bus that is back wins; then a usable empty slot, so the bus stands ready while another is away.
    static CatBusSlotState ResolveWorldState(const PlayerSaveData& save, std::int64_t now);
    /// The first usable slot that is idle; `NoSlotIndex` when none.
    static int ResolveBoardingSlot(const PlayerSaveData& save, std::int64_t now);

    TileObject4010CatBusBehavior();

    std::optional<CatBusSlotState> AppliedState() const {
        return _hasAppliedSpineState ? std::optional(_appliedSpineState) : std::nullopt;
    }
    bool IsEnhancedSkinApplied() const { return _appliedIsEnhancedSkin; }
    bool IsWaitingForArrival() const { return _arrivalWaitCancellation.has_value(); }
    bool IsIdlePerformanceScheduled() const { return _idlePerformanceCancellation.has_value(); }

private:
    void Bind(Fields& fields) override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

    bool EvaluateUnlocked(const PlayerSaveData* save) override;
    void OnRefresh(const PlayerSaveData* save, bool isUnlocked, bool wasUnlocked) override;
    void OnTileTapped() override;

    /// None in a visited town, which has no trips of its own.
    const PlayerSaveData* OwnTripsSave(const PlayerSaveData* save) const;
    void EnsureStateAnimation(CatBusSlotState state, bool isEnhancedSkin);
    bool ApplySkin(bool isEnhancedSkin);
    bool PlayState(CatBusSlotState state);
    void RefreshSeatCounter(const PlayerSaveData* save, std::int64_t now);
    void ScheduleArrivalWait(const PlayerSaveData& save, std::int64_t now);
    void CancelWaits();
    void RestartIdlePerformance();
    Task<> WaitForArrival(float seconds, CancellationToken token);
    Task<> PerformIdle(CancellationToken token);
    void SubscribeBoarding();

    Handle<SkeletonAnimation> _busSpine;
    Handle<WorldLabel> _boardingProgressText;

    Handle<ICatBusBoarding> _boarding;
    Subscription _seatChanges;
    /// The boarding comes with the scene that only the player's own town runs, which loads after the town.
    Subscription _boardingArrivals;
    CatBusSlotState _appliedSpineState = CatBusSlotState::Idle;
    bool _appliedIsEnhancedSkin = false;
    bool _hasAppliedSpineState = false;
    bool _hasAppliedSkin = false;
    std::optional<CancellationSource> _arrivalWaitCancellation;
    std::optional<CancellationSource> _idlePerformanceCancellation;
};

}  // namespace qm
