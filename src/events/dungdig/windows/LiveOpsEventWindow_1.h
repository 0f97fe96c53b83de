#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "core/async/Task.h"
#include "engine/render/image/Sprite.h"
#include "engine/templates/Template.h"
#include "engine/tween/Easing.h"
#include "events/frame/windows/LiveOpsEventWindow.h"
#include "ui/stack/WindowScene.h"

namespace qm {

class Button;
class Camera;
class DungDigSceneController;
class FlyingCopy;
class Image;
class LiveOpsEventRewardCell;
class Slider;
class UIRect;
struct DungDigSaveRecord;
struct DungDigStageData;
struct DungDigStageLayout;
struct DungDigStageSaveRecord;

/// The Litter Dig: the board of the stage lies in a scene of its own under the window, and the window shows what the
/// stage hides as a row of silhouettes, the rewards of the eight stages and how far the player has come. Found pieces
/// fly from the board into their silhouettes; a cleared stage pays, and a shovel sweeps the row away while the next
/// board slides in.
class LiveOpsEventWindow_1 final : public LiveOpsEventWindow {
public:
    static constexpr const char* SceneName = "LiveOpsEvent1";

    LiveOpsEventWindow_1() : LiveOpsEventWindow(1) {}

    /// For tests and the benchmark.
    Handle<DungDigSceneController> SceneController() const { return _sceneController; }
    const std::vector<Handle<Image>>& Silhouettes() const { return _spawnedSilhouettes; }
    const std::vector<Handle<LiveOpsEventRewardCell>>& RewardCells() const { return _spawnedRewardCells; }
    int PendingFlightCount() const { return static_cast<int>(_pendingFlyTasks.size()); }

    void HandleCellClicked(int cellIndex);
    void HandleClearAllClicked();

private:
    void Bind(Fields& fields) override;
    void OnInitializeContent() override;
    void OnShowContent() override;
    void OnHideContent() override;
    void OnDestroyContent() override;

    // The rules' events.
    void SubscribeRules();
    void UnsubscribeRules();
    void HandleTokenChanged(int eventIndex);
    void HandlePoopRevealed(int stage, int placementSerial);
    void HandleStageCleared(int stage);
    void HandleEventCompleted(int eventIndex);

    // The scene.
    Task<> LoadSceneAsync();
    void UnloadScene();

    // What the window shows.
    void RefreshTokenAmount();
    void BuildStageRewardCells();
    void RefreshStageSlider();
    void RefreshCompleteTxt();
    void UpdateClearAllButtonState();
    void UpdateCurrentStageHighlight();
    void UpdateRewardCellAcquired(int clearedStage);
    void BuildCurrentStage();
    void RefreshSilhouettes(const DungDigStageLayout& layout, const DungDigStageSaveRecord* record);
    void ApplySilhouetteRevealed(int placementSerial);
    void ClearSilhouettes();
    void ClearRewardCells();
    Task<> ShowSilhouetteTooltipAsync(Handle<Image> silhouette);

    // Digging and the flights of found pieces.
    Task<> PlayPoopFlyAsync(int placementSerial, CancellationToken token);
    void PlaceOverWorldPiece(FlyingCopy& flying, Vec3 worldCenter, Vec2 worldSize) const;
    void PlayBatchSfx(bool& played, const char* key);

    // The end of a stage (LiveOpsEventWindow_1.StageClear.cpp).
    Task<> WaitFliesThenPlayStageTransitionAsync(int clearedStage, CancellationToken token);
    void PlayStageClearRewardCollectEffect(int clearedStage);
    Task<> PlayStageTransitionAsync(int clearedStage, CancellationToken token);
    Task<> PlayShovelSweepOutAsync(CancellationToken token);
    Task<> PlayClearAllAsync(CancellationToken token);

    std::shared_ptr<DungDigSaveRecord> ResolveProgress() const;
    static const DungDigStageData* FindStageData(int stage);
    Handle<LiveOpsEventRewardCell> FindRewardCell(int stage) const;
    static SpriteRef ResolvePoopSprite(int poopDataIndex);
    Handle<Camera> ResolveWorldCamera() const;
    CancellationToken EnsureSequenceToken() const { return ShowingToken(); }

    Handle<SceneObject> _completeTxt;
    Handle<SceneObject> _pristineTxt;
    Handle<Button> _clearAllButton;
    Handle<Slider> _stageSlider;
    TemplateRef _poopTemplate;
    Handle<UIRect> _poopRoot;
    float _silhouetteCellSize = 70;
    TemplateRef _rewardCellTemplate;
    Handle<SceneObject> _rewardCellRoot;
    TemplateRef _flyingPoopTemplate;
    Handle<UIRect> _flyingPoopRoot;
    float _flyStartDelay = 0.5f;
    float _flyPunchScale = 2;
    float _flyPunchDuration = 0.3f;
    float _flyMoveDuration = 0.7f;
    Easing _flyMoveEase = Easing::InOutQuad;
    TemplateRef _shovelTemplate;
    Handle<UIRect> _shovelSweepRoot;
    float _shovelSweepDuration = 0.9f;
    float _shovelOffscreenMargin = 200;
    Easing _shovelSweepEase = Easing::InOutSine;
    float _shovelBladeOffsetX = -100;

    WindowScene _scene{SceneName};
    Handle<DungDigSceneController> _sceneController;
    std::vector<Handle<Image>> _spawnedSilhouettes;
    std::vector<Handle<LiveOpsEventRewardCell>> _spawnedRewardCells;
    std::vector<Task<>> _pendingFlyTasks;
    Task<> _activeStageClearTask;
    bool _hasActiveStageClearTask = false;
    bool _batchSfxDiscoverPlayed = false;
    bool _batchSfxFlyingPlayed = false;
    bool _batchSfxArrivePlayed = false;
};

}  // namespace qm
