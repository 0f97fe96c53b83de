#pragma once

#include <optional>
#include <set>
#include <vector>

#include "core/Event.h"
#include "engine/tasks/Routine.h"
#include "puzzle/core/sessions/ArrowGameSession.h"

namespace qm {

class ArrowCameraController;
class ArrowCore;
class ArrowSpawner;

/// Plays one of the three notes of an arrow setting off.
void PlayArrowHitSfx();

/// The referee of a board: counts escapes and lives, and gives hints. What that looks like is up to its listeners, and
/// so is stopping play after a win or a loss.
class ArrowGameController final : public Component {
public:
    static constexpr float HintIdleThresholdSeconds = 5;
    static constexpr int HintAvailableMinLevel = 5;

    Event<> OnLevelClear;
    Event<> OnGameOver;
    /// Gives the failures counted.
    Event<int> OnLifeChanged;
    Event<Handle<ArrowCore>> OnArrowEscaped;
    /// Gives the launched arrow, the one that it struck and the failures counted, also when this one was free.
    Event<Handle<ArrowCore>, Handle<ArrowCore>, int> OnArrowCollisionFailed;
    Event<> OnSessionApplied;
    Event<> OnHintStateChanged;

    const ArrowSessionRef& Session() const { return _session; }
    /// None changes nothing.
    void ApplySession(ArrowSessionRef session);
    void RebuildFromSession(ArrowSessionRef session, bool respawn);
    /// The handle of an arrow that has left the screen is empty.
    const std::vector<Handle<ArrowCore>>& SpawnedArrows() const;
    int RemainingArrowCount() const { return _remainingArrowCount; }
    /// Those still drawing in, which block nothing and take no tap yet.
    int DrawingInCount() const;

    /// Both are 0 with infinite life.
    int MaxLife() const;
    int CurrentFailCount() const;
    void SetInfiniteLife(bool isInfiniteLife);
    /// That arrow's next collision is free.
    void RegisterCatLaunchedArrow(int arrowId);
    void TriggerLevelClear() { OnLevelClear.Raise(); }
    void TriggerGameOver() { OnGameOver.Raise(); }
    bool ShouldOfferRevive() const { return IsLevelSession(); }
    void Revive();
    bool IsLevelSession() const { return _session && _session->IsLevel(); }

    bool IsFailedArrow(const ArrowCore& arrow) const;
    bool IsHintedArrow(const ArrowCore& arrow) const;
    /// None for a failed arrow that is free to go now: it looks as it did before it failed, though it still costs
    /// nothing when it strikes again.
    std::optional<Color> TryGetPersistentArrowColor(const ArrowCore& arrow) const;
    void RefreshPersistentArrowVisual(ArrowCore& arrow) const;

    int ResolveLevelClearRewardAmount() const;
    static int ResolveCatPlayActionRewardAmount(int catPlayActionId);
    void RecordLevelSuccess();
    void RecordLevelFailure();

    // Hints.

    /// The player has been stuck for a while and has no hint on the board.
    bool ShouldShowHint() const;
    /// Whether the arrow would escape now and still will once the board is at rest: its way crosses no place where
    /// an arrow rests that is on the move or still being drawn in, and so no obstacle of the board is missing from it.
    /// The hint points out only such arrows while it has any.
    bool WouldEscapeAtRest(const ArrowCore& arrow) const;
    bool HasHintedArrows() const { return _session && !_session->HintedArrowIds().empty(); }
    bool IsHintPresentationActive() const { return _isHintPresentationActive; }
    void NotifyHintArrowTouched();
    void ResetHintState(bool clearHintedArrows);
    /// Points out an arrow that is free. True once one is chosen, however the showing of it ends.
    Task<bool> PlayHintPresentationAsync(Handle<ArrowCameraController> cameraController, CancellationToken token = {});
    void StopHintPresentation();

private:
    void Bind(Fields& fields) override;
    void Start() override { BindArrowsOnceSpawned(); }
    void Update() override { TrackHintAvailability(); }
    void OnDestroy() override { StopHintPresentation(); }

    Routine BindArrowsOnceSpawned();
    void RefreshArrowBindings();
    void HandleEscape(Handle<ArrowCore> arrow);
    void HandleDrawnIn(Handle<ArrowCore> arrow);
    void HandleCollision(Handle<ArrowCore> arrow, Handle<ArrowCore> hitArrow);
    void ApplyPersistentColors();
    bool IsFreedFailedArrow(const ArrowCore& arrow) const;

    bool IsHintTargetSession() const;
    void TrackHintAvailability();
    void RestartHintClock();
    Handle<ArrowCore> ChooseHintTarget() const;
    Task<> PresentHintAsync(Handle<ArrowCameraController> cameraController, int version, CancellationToken token);

    Handle<ArrowSpawner> _spawner;
    ArrowSessionRef _session;
    int _remainingArrowCount = 0;
    std::set<int> _catLaunchedArrowIds;

    double _lastArrowEscapeUnscaledTime = 0;
    /// A presentation goes on only while this is still the value that it began with.
    int _hintPresentationVisualVersion = 0;
    Handle<ArrowCore> _hintPresentationTargetArrow;
    bool _lastShouldShowHint = false;
    bool _isHintPresentationActive = false;
};

}  // namespace qm
