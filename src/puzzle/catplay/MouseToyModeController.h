#pragma once

#include <vector>

#include "engine/tasks/Routine.h"
#include "puzzle/catplay/CatPlayActionMode.h"

namespace qm {

/// A toy mouse runs round the edge of the board at a changing pace, and four paws wait in the middle to be sent at it.
class MouseToyModeController final : public CatPlayActionMode {
public:
    static constexpr int MinimumRequiredCatchCount = 3;

    MouseToyModeController() : CatPlayActionMode("MouseToyModeController") {}

    int ActionId() const override { return 1002; }
    Handle<SceneObject> MouseToyTarget() const { return _mouseToyTarget; }
    int CurrentCatchCount() const { return _currentCatchCount; }

private:
    void Bind(Fields& fields) override;
    void Begin(const CatPlayActionData* data) override;

    void ResolveSpeeds(const CatPlayActionData* data);
    void SpawnPaws(const std::vector<std::vector<Vec2>>& arrows);
    Routine RunMouse();
    void RerollSpeed();
    void AdvanceMouse(float cells);

    int RequiredCatchCount() const { return std::max(_requiredCatchCount, MinimumRequiredCatchCount); }
    bool IsWon() const { return _currentCatchCount >= RequiredCatchCount(); }
    bool AreArrowsUsable() const { return !_isHitPauseActive && !IsWon(); }
    bool ValidateEscapeHit(const ArrowCore& arrow) const;
    void HandleArrowEscape(Handle<ArrowCore> arrow);
    Routine PlayHitPause(Handle<ArrowCore> arrow);

    /// False while the puzzle's window is not there.
    bool UpdateCatchProgressUi() const;
    Routine SetUpCatchProgressUi();

    TemplateRef _mouseToyTargetPrefab;
    // Speeds are in cells a second.
    float _defaultMouseToyMinSpeed = 1.2f;
    float _defaultMouseToyMaxSpeed = 2.8f;
    float _speedRerollIntervalSeconds = 1;
    bool _rotateTargetToMovementDirection = true;
    float _hitPunchScale = 0.3f;
    float _hitPunchDuration = 0.3f;
    int _hitPunchVibrato = 8;
    float _hitPunchElasticity = 0.8f;
    int _requiredCatchCount = MinimumRequiredCatchCount;
    float _hitPauseDurationSeconds = 1;
    /// A paw's reach, in cells. Within the ratio of it the mouse is caught at any angle; beyond, only ahead.
    float _hitRadiusMultiplier = 1.05f;
    float _closeHitRadiusRatio = 0.45f;
    float _hitDirectionDotThreshold = 0.78f;

    Handle<SceneObject> _mouseToyTarget;
    std::vector<Vec2> _perimeter;
    /// In cells from the first dot.
    float _perimeterProgress = 0;
    float _mouseToySpeed = 0;
    float _mouseToyMinSpeed = 0;
    float _mouseToyMaxSpeed = 0;
    float _mouseToySpeedRerollIntervalSeconds = 0;
    Routine _movement;
    bool _isHitPauseActive = false;
    int _currentCatchCount = 0;
};

}  // namespace qm
