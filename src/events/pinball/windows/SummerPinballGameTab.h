#pragma once

#include <optional>
#include <set>
#include <vector>

#include "core/Color.h"
#include "core/async/Task.h"
#include "data/types/GameItem.h"
#include "engine/tween/Tween.h"
#include "events/seasonal/windows/SeasonalGameTab.h"
#include "ui/stack/WindowScene.h"

namespace qm {

class Button;
class Graphic;
class Label;
class SummerPinballEventLogic;
class SummerPinballSceneController;
class UIRect;

/// The game page of Summer Pinball's window: the beach board of the scene "LiveOpsEvent5", shown through the part of
/// the page between the counters and the milestone track, and the fire button under it. A tap spends a beach ball;
/// the board fixes the shot's outlet at launch and the rules keep it pending until the ball lands. Whenever the player
/// can no longer watch a ball (the window shows or hides, the game tab is left, the app pauses), its shot is paid at
/// once, and the landing that may still follow pays nothing more.
class SummerPinballGameTab final : public SeasonalGameTab {
public:
    static constexpr const char* SceneName = "LiveOpsEvent5";
    static constexpr const char* CollectBeachBallGuideTerm = "UI/LiveOpsEvent/5/CollectBeachBallGuide";
    static constexpr const char* JackpotSfxKey = "UI/sfx_ui_mission_complete";
    static constexpr const char* BumperRewardSfxKey = "UI/sfx_ui_button_click_ok";

    void HandleFireClicked();
    void HandleOutletResolved(int shotId, int outletIndex);
    void HandleBumperHit(int bumperIndex);

    Handle<SummerPinballSceneController> SceneController() const { return _sceneController; }
    /// The board of this showing is loaded or on its way.
    bool IsSceneLoaded() const { return _scene.IsShowing(); }
    bool IsCycleRolloverPlaying() const { return _isCycleRolloverPlaying; }
    Handle<Button> FireButton() const { return _fireButton; }
    /// The landings of these shots were paid when they were settled, and will pay nothing.
    const std::set<int>& SettledInFlightShotIds() const { return _settledInFlightShotIds; }

    static int GetMaxOutletSeasonTokenAmount();

private:
    void Bind(Fields& fields) override;
    void OnApplicationPause(bool paused) override;

    void OnWindowShow() override;
    void OnWindowShown() override;
    void OnWindowHide() override;
    void OnWindowHidden() override;
    void OnWindowDestroy() override;
    void Enter() override;
    void Exit() override;
    void OnHudRefreshed() override;
    bool TryPresentCycleReset() override;

    static SummerPinballEventLogic& Rules();
    bool IsWindowVisible() const;
    void SubscribeRules();
    void UnsubscribeRules();

    // The scene.
    Task<> LoadSceneAsync();
    void UnloadScene();

    // Shots and landings.
    void ShowCollectBeachBallTooltip();
    void PlayOutletLandEffect(int outletIndex);
    void PlayOutletCollectIcon(int outletIndex, int seasonTokenAmount);
    void PlayBumperHitFloatUpText(int bumperIndex);
    void HandleBumperRewardGranted(int bumperIndex, const GameItem& reward);
    void HandleBumperHitChanged(int bumperIndex, int hitCount);
    void HandleShotFired(int cumulativeShots);
    /// The track's gauge and count follow every shot; its cells change only with a milestone or a new cycle.
    void RefreshShotProgress();
    void RefreshBumperGauge();
    void RefreshBeachBallCount();
    void SettlePendingShotsSilently();
    void SetBoardShown(bool shown);

    // The roll-over of the track at the end of a cycle.
    void PlayCycleRolloverEffect();
    bool StopCycleRolloverEffect();
    void RestoreCycleRolloverVisuals();
    Handle<Graphic> ResolveShotProgressFillGraphic() const;

    Handle<UIRect> _boardViewport;
    /// The window's own backdrop, put away while the board shows through the page.
    Handle<SceneObject> _windowBackdrop;
    Handle<Button> _fireButton;
    Handle<Label> _beachBallCountText;
    Vec2 _collectBeachBallTooltipPivot{0.5f, 0};
    Handle<UIRect> _collectBeachBallTooltipAnchor;
    float _outletLandPunchScale = 1.15f;
    float _jackpotOutletLandPunchScale = 1.35f;
    float _outletLandPunchDuration = 0.28f;
    int _outletCollectIconCount = 1;
    float _outletCollectSpeedMultiplier = 1.6f;
    Color _bumperHitTextColor{0.3529412f, 0.8784314f, 0.3529412f, 1};
    float _cycleCompleteHoldSeconds = 0.7f;
    float _cycleCompletePunchScale = 1.06f;
    float _cycleCompletePunchDuration = 0.4f;
    Color _cycleCompleteFlashColor = Colors::White;
    float _cycleResetSweepSeconds = 0.45f;
    float _cycleResetCellIntervalSeconds = 0.08f;
    float _cycleResetCellPunchScale = 1.12f;
    float _cycleResetCellPunchDuration = 0.25f;

    WindowScene _scene{SceneName};
    Handle<SummerPinballSceneController> _sceneController;
    int _lastBumperRewardIndex = -1;
    /// Shots whose balls fly, and those of them that have been paid already.
    std::set<int> _inFlightShotIds;
    std::set<int> _settledInFlightShotIds;
    Tween _cycleRolloverSequence;
    bool _isCycleRolloverPlaying = false;
    Vec3 _cycleTrackBaseScale{1};
    bool _hasCycleTrackBaseScale = false;
    Handle<Graphic> _cycleFillGraphic;
    Color _cycleFillBaseColor = Colors::White;
    bool _hasCycleFillBaseColor = false;
};

}  // namespace qm
