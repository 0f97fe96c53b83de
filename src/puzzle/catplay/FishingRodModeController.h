#pragma once

#include "engine/tasks/Routine.h"
#include "puzzle/catplay/CatPlayActionMode.h"

namespace qm {

struct FishingRodLevelData;

/// A paw wants the toy on the far side of the board. The player clears arrows as in a level, and after each one the
/// paw tries its luck.
class FishingRodModeController final : public CatPlayActionMode {
public:
    FishingRodModeController() : CatPlayActionMode("FishingRodModeController") {}

    int ActionId() const override { return 1001; }
    Handle<ArrowCore> MainArrow() const { return _mainArrow; }

private:
    void Bind(Fields& fields) override;
    void Begin(const CatPlayActionData* data) override;
    /// The paw stays on its toy.
    bool KeepsOnWin(const ArrowCore& arrow) const override { return &arrow == _mainArrow.Get(); }

    void SpawnBlockers(const Template& prefab, const FishingRodLevelData& level);
    void SpawnMainArrow(const Template& prefab, const FishingRodLevelData& level);
    /// Any number of requests during a launch add up to one more.
    void RequestMainArrowLaunch();
    Routine AutoLaunchMainArrow();
    bool TryLaunchMainArrow();
    void HandleMainArrowEscape();
    Routine ShakeTargetAndClear();

    TemplateRef _mainArrowPrefabOverride;
    TemplateRef _fishingRodTargetPrefab;
    float _targetOffsetXByGridSpacing = -0.75f;
    float _mainArrowStopBeforeTargetXByGridSpacing = 1.1f;
    float _mainArrowHitThresholdByGridSpacing = 0.35f;
    float _targetShakeDuration = 0.35f;
    float _targetShakeAngle = 12;
    int _targetShakeCycles = 4;
    /// Gives the arrow that was cleared time to leave.
    float _mainArrowAutoLaunchDelaySeconds = 0.3f;

    Handle<ArrowCore> _mainArrow;
    Handle<SceneObject> _fishingRodTarget;
    Routine _mainArrowAutoLaunchRoutine;
    bool _isMainArrowAutoLaunchPending = false;
    bool _isMainArrowAutoLaunching = false;
    bool _isSuccessTriggered = false;
};

}  // namespace qm
