#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "core/async/Task.h"
#include "engine/render/image/Sprite.h"
#include "engine/templates/Template.h"
#include "engine/tween/Easing.h"
#include "events/frame/windows/LiveOpsEventWindow.h"

namespace qm {

class Button;
class FishMergeBoard;
class Image;
class Label;
class LiveOpsEventRewardCell;
class LongPressRepeater;
class ParticleSystem;
class SkeletonGraphic;
class Slider;
class UIRect;
struct FishMergeSaveRecord;
struct GameItem;

/// The Fish Merge: a net that spends a token catches a small fish, two equal fish make a larger one, and the first
/// fish of each large size pays its reward and swims into the aquarium, which fills up as the player goes.
class LiveOpsEventWindow_3 final : public LiveOpsEventWindow {
public:
    static constexpr float NetLongPressHoldSeconds = 0.5f;
    static constexpr float NetLongPressRepeatIntervalSeconds = 0.15f;
    static constexpr float ToastDurationSeconds = 1.5f;

    LiveOpsEventWindow_3() : LiveOpsEventWindow(3) {}

    /// For tests and the benchmark.
    Handle<FishMergeBoard> Board() const { return _board; }
    Handle<Button> NetButton() const { return _netButton; }
    Handle<SkeletonGraphic> Aquarium() const { return _aquariumSkeleton; }
    bool IsCellFlying(int cellIndex) const { return _flyingNetCells.contains(cellIndex); }
    bool HasActiveHint() const { return _hasActiveHint; }
    /// The aquarium's look for the highest level: "empty", then one fish more for each level from 4.
    std::string AquariumSkinName() const;
    int GetAquariumFishCount() const;

    void HandleNetClicked();
    void HandleNetRepeatTick();
    void NotifyUserInteraction();

private:
    void Bind(Fields& fields) override;
    void OnInitializeContent() override;
    void OnShowContent() override;
    void OnHideContent() override;
    void OnUpdateContent() override;
    void OnDestroyContent() override;

    void SubscribeRules();
    void UnsubscribeRules();

    // The rules' events.
    void HandleTokenChanged(int eventIndex);
    void HandleSpawnedFromNet(int cellIndex);
    void HandleCellChanged(int cellIndex);
    void HandleMerged(int fromIndex, int toIndex, int mergedLevel);
    void HandleLevelReached(int level);
    void HandleLevelRewardGranted(int level, const GameItem& reward);

    // The board's drops.
    void HandleDragStarted(int cellIndex);
    void HandleDragCancelled(int cellIndex);
    void HandleMergeRequested(int fromIndex, int toIndex);
    void HandleMoveRequested(int fromIndex, int toIndex);
    void HandleSwapRequested(int fromIndex, int toIndex);
    /// Every drop ends the drag and the hint first.
    void EndDrop();
    void SnapBoardToOriginal(int fromIndex);

    bool TryRequestNetSpawn(bool showFailureFeedback);
    void ShowCollectTokenTooltip();
    void ShowBoardFullToast();
    /// `about` is the card that it speaks of, if any: the notice goes with it.
    static void ShowToast(std::string message, ObjectRef about = {});

    // What the window shows.
    void RefreshRewardCells();
    void RefreshStageSlider(bool animate);
    void RefreshTokenAmount();
    void RefreshCompleteTxt();
    void ApplyInitialAquariumAnimation();
    void ApplyAquariumSkin(int fishCount);
    void ApplyCompletionVisualsImmediate();
    void PlayCompleteParticle();
    void PlayMergeParticleAt(int cellIndex);
    Task<> RebuildBoardNextFrameAsync();
    Task<> PlayNetSpawnFlyAsync(int cellIndex);
    Task<> PlayFishToAquariumFlyAsync(int level);
    /// A screen point as an anchored position in the flights' root.
    Vec2 ResolveRewardFlyOriginScreenPosition(int level) const;
    static SpriteRef ResolveLvOneFishSprite();
    /// The larger of the highest level reached and the highest level on the board; 0 without progress.
    int HighestLevel() const;
    std::shared_ptr<FishMergeSaveRecord> ResolveProgress() const;

    // The idle hint.
    void TickMergeHintIdle();
    void TryStartMergeHint();
    void StopActiveMergeHint();
    void ResetIdleAndHintState();

    Handle<Label> _tokenAmountText;
    Handle<SceneObject> _completeTxt;
    Handle<FishMergeBoard> _board;
    Handle<Button> _netButton;
    Vec2 _collectTokenTooltipPivot{0, 0};
    Handle<SkeletonGraphic> _aquariumSkeleton;
    std::string _aquariumIdleAnim = "behavior@idle_loop";
    std::vector<std::string> _aquariumSkinNames{"empty", "1", "2", "3", "4", "5"};
    int _behaviorTrack = 0;
    Handle<Slider> _stageSlider;
    std::vector<Handle<LiveOpsEventRewardCell>> _rewardCells;
    TemplateRef _netFlyFishTemplate;
    Handle<UIRect> _netFlyFishRoot;
    float _netFlyDuration = 0.4f;
    Easing _netFlyEase = Easing::InOutQuad;
    std::vector<Handle<Image>> _flyToAquariumFishImages;
    float _fishToAquariumFlyDuration = 0.6f;
    Easing _fishToAquariumFlyEase = Easing::InOutQuad;
    Handle<ParticleSystem> _completeParticle;
    Handle<ParticleSystem> _mergeParticle;
    Handle<SceneObject> _mergeParticleAnchor;
    float _mergeHintIdleSeconds = 2;
    float _mergeHintOffset = 10;
    float _mergeHintDuration = 0.5f;

    std::unordered_set<int> _flyingNetCells = std::unordered_set<int>(8);
    float _idleAccumulator = 0;
    bool _isDragInProgress = false;
    bool _hasActiveHint = false;
    int _hintFromIndex = -1;
    int _hintToIndex = -1;
    int _lastMergedToIndex = -1;
    Handle<LongPressRepeater> _netLongPressRepeater;
};

}  // namespace qm
