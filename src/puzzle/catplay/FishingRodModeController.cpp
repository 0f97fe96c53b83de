/*
 * Sets up a board of blocker arrows with one main arrow that the player cannot launch, and clears
 * the level once that arrow gets close enough to the target. Begin spawns the blockers, then the
 * target, then the main arrow, whose stopping point is measured from the target's final position.
 * Each blocker's confirmed escape asks for a launch, and a single routine turns those requests
 * into attempts, one after another. A confirmed escape of the main arrow stops that routine,
 * shakes the target and only then triggers the clear.
 */
#include "puzzle/catplay/FishingRodModeController.h"

#include <utility>

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "engine/Time.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "puzzle/catplay/FishingRodLevelGenerator.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "puzzle/core/arrows/ArrowSpawner.h"
#include "puzzle/presentation/ArrowCameraController.h"

namespace qm {
namespace {

constexpr float CameraCenterOffset = 0.05f;
constexpr float CameraOrthoSize = 15;
constexpr int AsManyAsFit = std::numeric_limits<int>::max();
constexpr std::string_view RodAttackSfxKey = "CorePlay/sfx_arrow_play_rod_attack";

}  // namespace

QM_COMPONENT(FishingRodModeController);

void FishingRodModeController::Bind(Fields& fields) {
    CatPlayActionMode::Bind(fields);
    fields.Value("_mainArrowPrefabOverride", _mainArrowPrefabOverride);
    fields.Value("_fishingRodTargetPrefab", _fishingRodTargetPrefab);
    fields.Value("_targetOffsetXByGridSpacing", _targetOffsetXByGridSpacing);
    fields.Value("_mainArrowStopBeforeTargetXByGridSpacing", _mainArrowStopBeforeTargetXByGridSpacing);
    fields.Value("_mainArrowHitThresholdByGridSpacing", _mainArrowHitThresholdByGridSpacing);
    fields.Value("_targetShakeDuration", _targetShakeDuration);
    fields.Value("_targetShakeAngle", _targetShakeAngle);
    fields.Value("_targetShakeCycles", _targetShakeCycles);
    fields.Value("_mainArrowAutoLaunchDelaySeconds", _mainArrowAutoLaunchDelaySeconds);
}

void FishingRodModeController::Begin(const CatPlayActionData*) {
    _isSuccessTriggered = _isMainArrowAutoLaunchPending = false;
    _arrowCameraController->SetRuntimeCenterOffsetXByViewportWidth(CameraCenterOffset);
    _arrowCameraController->SetFraming(_viewPadding, CameraOrthoSize);

    const TemplateRef prefab = ResolveArrowPrefabFromLevelType();
    if (!prefab) return Log::Warning("[FishingRodModeController] Blocker arrow prefab could not be resolved.");
    const FishingRodLevelData level = FishingRodLevelGenerator::Generate(Grid(), AsManyAsFit, ResolveLevelSeed());
    SpawnBlockers(*prefab, level);
    _fishingRodTarget = SpawnProp(_fishingRodTargetPrefab, "FishingRodTarget");
    // Has to happen before SpawnMainArrow, which reads this position. A negative offset pulls the
    // target back towards the board: -0.75 at a spacing of 2 moves it 1.5 to the left.
    _fishingRodTarget->SetPosition(level.FishingRodTargetPosition +
                                   Vec2(Grid().Spacing * _targetOffsetXByGridSpacing, 0));
    SpawnMainArrow(_mainArrowPrefabOverride ? *_mainArrowPrefabOverride : *prefab, level);
    // With nothing to clear, nothing else would ever send the paw.
    if (level.BlockerArrowPoints.empty()) RequestMainArrowLaunch();
}

void FishingRodModeController::SpawnBlockers(const Template& prefab, const FishingRodLevelData& level) {
    const CatPlayGrid grid = Grid();
    // ChooseFelts gets cells, not world points, so the conversion is undone here. Rounding absorbs
    // float error, and the order is kept so that index i means the same arrow in cells, felts and
    // BlockerArrowPoints.
    std::vector<ArrowPoints> cells;
    for (const std::vector<Vec2>& points : level.BlockerArrowPoints) {
        cells.emplace_back();
        for (const Vec2 point : points) cells.back().emplace_back(glm::round((point - grid.Origin) / grid.Spacing));
    }
    const std::vector<Color> felts = _spawner->ChooseFelts(cells);
    for (size_t i = 0; i < cells.size(); ++i) {
        const auto felt = felts.empty() ? std::nullopt : std::optional(felts[i]);
        if (const auto blocker = SpawnArrow(prefab, level.BlockerArrowPoints[i], felt))
            blocker->OnEscapeConfirmed.Subscribe(this, &FishingRodModeController::RequestMainArrowLaunch);
    }
}

void FishingRodModeController::SpawnMainArrow(const Template& prefab, const FishingRodLevelData& level) {
    _mainArrow = SpawnArrow(prefab, level.MainArrowPoints);
    if (!_mainArrow) return Log::Warning("[FishingRodModeController] Main arrow prefab could not be resolved.");

    const CatPlayGrid grid = Grid();
    // The stop lies short of the target but never beyond the last column. With a spacing of 1, the
    // target at 7.25 and the last column at 6, 7.25 - 1.1 = 6.15 is cut to 6.
    Vec2 stop = _fishingRodTarget->Position();
    stop.x = std::min(stop.x - grid.Spacing * std::max(_mainArrowStopBeforeTargetXByGridSpacing, 0.f),
                      grid.ToWorld(grid.Size - 1).x);
    const float reach = grid.Spacing * std::max(_mainArrowHitThresholdByGridSpacing, 0.1f);
    // Stop and reach are captured by value because the validator outlives this call. The head must
    // have come at least as far as the stop and be within reach of the target's height.
    _mainArrow->EscapeValidator = [stop, reach](const ArrowCore& paw) {
        return paw.CurrentHeadPoint().x >= stop.x && std::abs(paw.CurrentHeadPoint().y - stop.y) <= reach;
    };
    // True only while TryLaunchMainArrow is on the stack, so a launch from anywhere else is
    // refused.
    _mainArrow->LaunchValidator = [this](const ArrowCore&) { return _isMainArrowAutoLaunching; };
    _mainArrow->ReturnValidator = [](const ArrowCore&) { return false; };
    _mainArrow->HoldOnEscapeValidatedHit = true;
    _mainArrow->IsTouchSelectSfxEnabled = false;
    _mainArrow->OnEscapeConfirmed.Subscribe(this, &FishingRodModeController::HandleMainArrowEscape);
}

void FishingRodModeController::RequestMainArrowLaunch() {
    if (_isSuccessTriggered || !_mainArrow) return;
    // Raised before the routine starts, since its loop ends at once when the flag is down. A
    // routine that is already running finds the flag on its next turn.
    _isMainArrowAutoLaunchPending = true;
    if (!_mainArrowAutoLaunchRoutine.IsRunning()) _mainArrowAutoLaunchRoutine = AutoLaunchMainArrow();
}

// Waits, retries every frame until a launch is accepted, then waits for the arrow to be idle
// before it looks for another request. Both inner loops also end when the arrow no longer exists.
Routine FishingRodModeController::AutoLaunchMainArrow() {
    // The flag is taken before the delay, so a request that comes during the wait or the flight
    // raises it again and is not lost.
    while (std::exchange(_isMainArrowAutoLaunchPending, false)) {
        co_await Delay(std::max(_mainArrowAutoLaunchDelaySeconds, 0.f));
        while (_mainArrow && !TryLaunchMainArrow()) co_await NextFrame();
        while (_mainArrow && _mainArrow->State() != ArrowState::Idle) co_await NextFrame();
    }
}

bool FishingRodModeController::TryLaunchMainArrow() {
    _isMainArrowAutoLaunching = true;
    // Lowers the flag on every way out of the function. The caller has already checked that the
    // main arrow exists.
    const ScopeGuard refuseTaps([this] { _isMainArrowAutoLaunching = false; });
    return _mainArrow->TryLaunch();
}

void FishingRodModeController::HandleMainArrowEscape() {
    // Only the first escape counts. From here on RequestMainArrowLaunch also turns requests away.
    if (std::exchange(_isSuccessTriggered, true)) return;
    _mainArrowAutoLaunchRoutine.Stop();
    PlaySfx(RodAttackSfxKey);
    ShakeTargetAndClear();
}

Routine FishingRodModeController::ShakeTargetAndClear() {
    const Vec3 rest = _fishingRodTarget->LocalRotation();
    const float duration = std::max(_targetShakeDuration, 0.05f);
    // Runs on unscaled time, so a changed time scale does not stretch it. The floor on the
    // duration keeps the division valid.
    for (float t = Time::UnscaledDelta() / duration; t < 1; t += Time::UnscaledDelta() / duration) {
        // A sine whose swing fades to nothing. With 12 degrees and 4 cycles, t = 1/16 is the first
        // peak: 15/16 * 12 = 11.25 degrees.
        const float angle = (1 - t) * _targetShakeAngle * std::sin(2 * Pi * std::max(_targetShakeCycles, 1) * t);
        _fishingRodTarget->SetLocalRotation(rest + Vec3(0, 0, angle));
        co_await NextFrame();
    }
    // The loop leaves before t reaches 1, so the last pose may still be tilted.
    _fishingRodTarget->SetLocalRotation(rest);
    TriggerLevelClear();
}

}  // namespace qm
