/*
 * Moves a target round the edge of the board, tests the arrows' hits against it and clears the
 * level after enough catches. Begin settles the speeds, spawns the arrows and the target, and
 * starts the movement routine. A hit that ValidateEscapeHit accepts leads to HandleArrowEscape,
 * which counts it and starts a pause; the pause stops the movement, then either clears the level
 * or starts it again. The pause flag and the catch count together decide whether arrows may launch
 * and whether a hit still counts.
 */
#include "puzzle/catplay/MouseToyModeController.h"

#include "app/sound/SoundManager.h"
#include "core/Log.h"
#include "core/Random.h"
#include "data/gamedata/rows/CatCareData.h"
#include "engine/Time.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "puzzle/catplay/MouseToyLevelGenerator.h"
#include "puzzle/core/arrows/ArrowCore.h"
#include "ui/stack/UIManager.h"
#include "ui/windows/puzzle/PlayArrowCoreWindow.h"

namespace qm {
namespace {

/// The least that a speed, a duration or a reach may be.
constexpr float Least = 0.05f;
// One look a frame, so about a second at 60 frames a second.
constexpr int MaxLooksForWindow = 60;
constexpr std::string_view MouseAttackSfxKey = "CorePlay/sfx_arrow_play_mouse_attack";

}  // namespace

QM_COMPONENT(MouseToyModeController);

void MouseToyModeController::Bind(Fields& fields) {
    CatPlayActionMode::Bind(fields);
    fields.Value("_mouseToyTargetPrefab", _mouseToyTargetPrefab);
    fields.Value("_defaultMouseToyMinSpeed", _defaultMouseToyMinSpeed);
    fields.Value("_defaultMouseToyMaxSpeed", _defaultMouseToyMaxSpeed);
    fields.Value("_speedRerollIntervalSeconds", _speedRerollIntervalSeconds);
    fields.Value("_rotateTargetToMovementDirection", _rotateTargetToMovementDirection);
    fields.Value("_hitPunchScale", _hitPunchScale);
    fields.Value("_hitPunchDuration", _hitPunchDuration);
    fields.Value("_hitPunchVibrato", _hitPunchVibrato);
    fields.Value("_hitPunchElasticity", _hitPunchElasticity);
    fields.Value("_requiredCatchCount", _requiredCatchCount);
    fields.Value("_hitPauseDurationSeconds", _hitPauseDurationSeconds);
    fields.Value("_hitRadiusMultiplier", _hitRadiusMultiplier);
    fields.Value("_closeHitRadiusRatio", _closeHitRadiusRatio);
    fields.Value("_hitDirectionDotThreshold", _hitDirectionDotThreshold);
}

void MouseToyModeController::Begin(const CatPlayActionData* data) {
    _isHitPauseActive = false;
    _currentCatchCount = 0;
    ResolveSpeeds(data);
    SetUpCatchProgressUi();

    MouseToyLevelData level = MouseToyLevelGenerator::Generate(Grid());
    SpawnPaws(level.ArrowPoints);
    SpawnGuidePathLine(level.GuidePath, "MouseToyPath");
    _perimeter = std::move(level.PerimeterPath);
    _perimeterProgress = 0;
    _mouseToyTarget = SpawnProp(_mouseToyTargetPrefab, "MouseToyTarget");
    // Puts the target on the first cell now, because RunMouse lets a frame pass before it moves
    // anything. Needs _perimeter to be filled.
    AdvanceMouse(0);
    _movement = RunMouse();
}

void MouseToyModeController::ResolveSpeeds(const CatPlayActionData* data) {
    // One positive value is enough to take both speeds from the data. Param0 = 2 and Param1 = 0
    // give 2 and 0.05, which are then sorted into a range of 0.05 to 2, so their order does not
    // matter.
    const bool hasSpeeds = data && (data->Param0 > 0 || data->Param1 > 0);
    const float first = std::max(hasSpeeds ? data->Param0 : _defaultMouseToyMinSpeed, Least);
    const float second = std::max(hasSpeeds ? data->Param1 : _defaultMouseToyMaxSpeed, Least);
    _mouseToyMinSpeed = std::min(first, second);
    _mouseToyMaxSpeed = std::max(first, second);
    _mouseToySpeedRerollIntervalSeconds =
        std::max(data && data->Param2 > 0 ? data->Param2 : _speedRerollIntervalSeconds, Least);
    RerollSpeed();
}

void MouseToyModeController::SpawnPaws(const std::vector<std::vector<Vec2>>& arrows) {
    const TemplateRef prefab = ResolveArrowPrefabFromLevelType();
    for (const std::vector<Vec2>& points : arrows) {
        const Handle<ArrowCore> paw = prefab ? SpawnArrow(*prefab, points) : nullptr;
        if (!paw) return Log::Warning("[MouseToyModeController] Arrow prefab could not be resolved.");
        paw->EscapeValidator = [this](const ArrowCore& arrow) { return ValidateEscapeHit(arrow); };
        // Both are refused during the pause after a catch and once the level is won.
        paw->LaunchValidator = paw->ReturnValidator = [this](const ArrowCore&) { return AreArrowsUsable(); };
        // HandleArrowEscape and PlayHitPause are the counterpart: one of them calls
        // ReleaseEscapeHold for each confirmed hit.
        paw->HoldOnEscapeValidatedHit = true;
        paw->ContinueToPathEndOnEscapeValidatedHit = true;
        paw->ValidateEscapeOnStepArrival = true;
        paw->OnEscapeConfirmed.Subscribe(this, &MouseToyModeController::HandleArrowEscape);
    }
}

// The mouse.

Routine MouseToyModeController::RunMouse() {
    // The reroll timer is local and starts over after each catch, while speed and progress are
    // members and carry on.
    for (float sinceReroll = 0;;) {
        co_await NextFrame();
        if ((sinceReroll += Time::UnscaledDelta()) >= _mouseToySpeedRerollIntervalSeconds) {
            sinceReroll = 0;
            RerollSpeed();
        }
        AdvanceMouse(_mouseToySpeed * Time::UnscaledDelta());
    }
}

void MouseToyModeController::RerollSpeed() {
    _mouseToySpeed = Random::Shared().Range(_mouseToyMinSpeed, _mouseToyMaxSpeed);
}

void MouseToyModeController::AdvanceMouse(float cells) {
    // Wraps at the end of the loop. With 24 cells, 23.5 + 1 becomes 0.5, halfway from cell 0 to
    // cell 1, and at 23.5 the next cell is 24 % 24 = 0. The perimeter must not be empty.
    _perimeterProgress = std::fmod(_perimeterProgress + cells, static_cast<float>(_perimeter.size()));
    const int index = FloorToInt(_perimeterProgress);
    const Vec2 from = _perimeter[index];
    const Vec2 way = _perimeter[(index + 1) % _perimeter.size()] - from;
    _mouseToyTarget->SetPosition(from + way * (_perimeterProgress - index));
    // The angle is 0 for up, 90 for left and -90 for right. A step of no length has no direction
    // and keeps the old rotation.
    if (_rotateTargetToMovementDirection && SqrLength(way) > 0.0001f)
        _mouseToyTarget->SetLocalRotation(std::atan2(-way.x, way.y) * RadiansToDegrees);
}

// Catches.

bool MouseToyModeController::ValidateEscapeHit(const ArrowCore& arrow) const {
    // After the win every hit passes, and HandleArrowEscape then releases the arrow without
    // counting it.
    if (IsWon()) return true;
    const Vec2 toMouse = Vec2(_mouseToyTarget->Position()) - arrow.CurrentHeadPoint();
    const float distance = glm::length(toMouse);
    const float reach = std::max(Grid().Spacing * std::max(_hitRadiusMultiplier, 0.1f), Least);
    if (distance <= 0.01f || distance > reach) return false;
    // With the defaults and a spacing of 1, reach is 1.05 and this inner circle about 0.47.
    if (distance <= reach * Clamp01(_closeHitRadiusRatio)) return true;
    // How far the mouse lies along the line from tail to head; negative means behind the head.
    const float ahead = glm::dot(Normalized(arrow.CurrentHeadPoint() - arrow.CurrentTailPoint()), toMouse);
    // The quotient is the cosine of the angle to the mouse, so 0.78 allows about 39 degrees to
    // either side. At a distance of 0.8, 0.7 ahead passes (0.875) and 0.6 fails (0.75). The second
    // test matters only for a negative threshold.
    return ahead / distance >= Clamp(_hitDirectionDotThreshold, -1, 1) && ahead >= -0.15f * reach;
}

void MouseToyModeController::HandleArrowEscape(Handle<ArrowCore> arrow) {
    // When two arrows hit at nearly the same time, the first starts the pause and the second is
    // let go here without a catch.
    if (!AreArrowsUsable()) return arrow->ReleaseEscapeHold();
    PlaySfx(MouseAttackSfxKey);
    ++_currentCatchCount;
    UpdateCatchProgressUi();
    PlayHitPause(std::move(arrow));
}

Routine MouseToyModeController::PlayHitPause(Handle<ArrowCore> arrow) {
    // Raised before the first wait, so that no other hit can be counted in the meantime.
    _isHitPauseActive = true;
    _movement.Stop();
    // Read before the punch starts. The wobble may last longer than the pause, so it is killed
    // first and the scale put back after, or the change would add up over catches.
    const Vec3 baseScale = _mouseToyTarget->LocalScale();
    const Tween wobble = Tween::PunchScale(_mouseToyTarget, _hitPunchScale, std::max(_hitPunchDuration, Least),
                                           std::max(_hitPunchVibrato, 1), _hitPunchElasticity)
                             .SetUnscaled();
    co_await DelayUnscaled(std::max(_hitPauseDurationSeconds, 0.f));
    wobble.Kill();
    _mouseToyTarget->SetLocalScale(baseScale);

    // Lowered before the release, so that the arrow's validators already allow it to move on
    // unless the level is won.
    _isHitPauseActive = false;
    // The arrow may have gone during the wait.
    if (arrow) arrow->ReleaseEscapeHold();
    if (IsWon()) co_return TriggerLevelClear();
    // Goes on from the stored progress, at the speed it had.
    _movement = RunMouse();
}

bool MouseToyModeController::UpdateCatchProgressUi() const {
    const auto window = UIManager::HasInstance() ? UIManager::Instance()->GetWindow<PlayArrowCoreWindow>() : nullptr;
    if (!window) return false;
    // Sent with each update, so a window that opens late still gets the total at the next catch.
    window->SetupCatPlayActionProgress(RequiredCatchCount());
    window->UpdateCatPlayActionProgress(_currentCatchCount);
    return true;
}

Routine MouseToyModeController::SetUpCatchProgressUi() {
    // Gives up quietly after the last look; later catches try again on their own.
    for (int look = 0; look < MaxLooksForWindow && !UpdateCatchProgressUi(); ++look) co_await NextFrame();
}

}  // namespace qm
