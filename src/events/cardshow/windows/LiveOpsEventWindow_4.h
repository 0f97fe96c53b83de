#pragma once

#include <string>
#include <vector>

#include "core/Color.h"
#include "core/async/Task.h"
#include "data/types/GameItem.h"
#include "engine/templates/Template.h"
#include "engine/tween/Tween.h"
#include "events/frame/windows/LiveOpsEventWindow.h"

namespace qm {

class CardShowBoard;
class Label;
class LiveOpsEventRewardCell;
class SkeletonGraphic;
class Slider;
class UIRect;
struct CardShowProgress;

/// The Card Show: each magic wand turns a card of the magician's table. An ace is revealed in gold while the bunny in
/// the hat cheers; once a table's aces are all found they fly into the hat and the cards are dealt anew. Enough aces
/// clear a stage and pay its prize, and the last stage's finale puts every card away.
class LiveOpsEventWindow_4 final : public LiveOpsEventWindow {
public:
    static constexpr const char* MissionCompleteSfxKey = "UI/sfx_ui_mission_complete";
    static constexpr float RewardFanfareVolumeScale = 0.7f;
    static constexpr const char* HatAbsorbSfxKey = "UI/LiveOps/4/sfx_hat_absorb";
    static constexpr float ArrowBounceDistance = 12;
    static constexpr float ArrowBounceDurationSeconds = 0.45f;
    static constexpr float AcquiredCheckDelaySeconds = 1.2f;

    LiveOpsEventWindow_4() : LiveOpsEventWindow(4) {}

    // For tests.
    const Handle<CardShowBoard>& Board() const { return _board; }
    const std::vector<Handle<LiveOpsEventRewardCell>>& RewardCells() const { return _rewardCells; }
    const Handle<SkeletonGraphic>& BunnyHat() const { return _bunnyHatSkeleton; }

    /// The representative prize of a stage: its tile object when it has one, else its last row.
    static GameItem GetRepresentativeReward(int stage);

private:
    void Bind(Fields& fields) override;
    void OnInitializeContent() override;
    void OnShowContent() override;
    void OnHideContent() override;
    void OnDestroyContent() override;

    void SubscribeLogicEvents();
    void UnsubscribeLogicEvents();
    void HandleCardClicked(int cardIndex);
    bool IsRefusalAFault(int cardIndex) const;
    void HandleCardRevealed(int cardIndex, bool wasTarget);
    void HandleBoardReset();
    void HandleStageCleared(int stageIndex);
    void HandleFinaleCleared();
    void HandleShuffleReset();
    void HandleShuffleComplete();
    void HandleCardsArrivedAtHat();
    void HandleTokenChanged(int eventIndex);

    void EnsureRewardCells();
    void RefreshRewardCells();
    void RefreshStageSlider(bool animate);
    void RefreshTokenAmount();
    void RefreshCompleteTxt();
    void RefreshTargetIndicator();
    void UpdateCurrentRewardArrow(int currentStage);
    void StopArrowBounce();
    Task<> ResyncCurrentRewardArrowAfterLayoutAsync();

    void ApplyInitialBunnyHatAnimation();
    void TryPlayBunnyHatFoundAnimation();
    void PlayBunnyHat(const std::string& clip, bool loop, const std::string* then, bool thenLoops);

    void PlayRewardCollectEffect(int stage);
    void PlayGrandRewardCollectEffect();
    Task<> ShowAcquiredCheckAfterCollectAsync(int stage);
    void PlayTokenAmountInsufficientFeedback();
    void StopTokenAmountInsufficientFeedback();
    Vec2 ResolveRewardFlyOriginScreenPosition(int stage) const;

    std::shared_ptr<CardShowProgress> GetProgress() const;

    Handle<Label> _tokenAmountText;
    Handle<SceneObject> _completeTxt;
    float _tokenInsufficientShakeDuration = 0.35f;
    float _tokenInsufficientShakeStrength = 12;
    float _tokenInsufficientFlashDuration = 0.15f;
    Color _tokenInsufficientFlashColor{1, 0, 0, 1};
    Handle<CardShowBoard> _board;
    Handle<Slider> _stageSlider;
    TemplateRef _rewardCellTemplate;
    Handle<SceneObject> _rewardCellRoot;
    Handle<UIRect> _currentRewardArrow;
    Vec2 _currentRewardArrowOffset{0, 60};
    Handle<Label> _remainingTargetText;
    Handle<SkeletonGraphic> _bunnyHatSkeleton;
    std::string _bunnyHatIdleAnim = "behavior@idle_loop";
    std::string _bunnyHatAction0Anim = "behavior@action_0_1shot";
    std::string _bunnyHatAction1Anim = "behavior@action_1_1shot";
    std::string _bunnyHatAction2Anim = "behavior@action_2_1shot";
    std::string _bunnyHatFinishLoopAnim = "behavior@finish_loop";
    std::string _bunnyHatFinishOneShotAnim = "behavior@finish_1shot";
    int _bunnyHatTrack = 0;

    std::vector<Handle<LiveOpsEventRewardCell>> _rewardCells;
    int _pendingRewardStage = 0;
    bool _boardResetThisFlip = false;
    int _suppressAcquiredCheckStage = 0;
    bool _pendingFinaleHatArrival = false;
    int _currentArrowStage = -1;
    Tween _arrowBounceTween;
    Tween _tokenShakeTween;
    Tween _tokenFlashTween;
    Color _tokenAmountTextOriginalColor;
    bool _tokenAmountTextColorCached = false;
};

}  // namespace qm
