#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/Color.h"
#include "core/Enum.h"
#include "data/types/GameItem.h"
#include "engine/scene/Component.h"

namespace qm {

class Button;
class GameItemCell;
class Graphic;
class Label;
class Slider;

/// One stage's reward on an event's track: the item, its stage, and whether it is collected or the stage in
/// progress.
class LiveOpsEventRewardCell final : public Component {
public:
    int Stage() const { return _stage; }
    const GameItem& Reward() const { return _reward; }

    /// The stage label is `stageLabelOverride` when it is given.
    void Bind(int stage, const GameItem& reward, std::string_view stageLabelOverride = {});
    void SetAcquired(bool isAcquired, bool keepStageText = false);
    void SetCurrent(bool isCurrent);
    void SetLastReward(bool isLastReward);
    /// For the calls after it; what shows now keeps its colour.
    void SetStageTextColorOverride(bool enabled) { _applyStageTextColor = enabled; }

private:
    void Bind(Fields& fields) override;
    void ApplyStageColor();

    Handle<GameItemCell> _gameItemCell;
    Handle<Label> _stageText;
    Handle<SceneObject> _acquiredObject;
    Handle<Graphic> _lastRewardEffect;
    Color _currentStageColor{1, 0.84f, 0.27f, 1};
    Color _notCurrentStageColor{1, 1, 1, 1};

    int _stage = 0;
    GameItem _reward;
    bool _isCurrent = false;
    bool _applyStageTextColor = true;
};

QM_ENUM(LiveOpsBonusQuestState, Locked, InProgress, Claimable, CycleExhausted, Finished);

/// The repeatable bonus quest below an event's missions: its progress, its reward, and a claim while it is due.
class LiveOpsBonusQuestCell final : public Component {
public:
    using State = LiveOpsBonusQuestState;

    struct Content {
        State QuestState = State::Locked;
        std::string QuestTitle;
        std::string LockedTitle;
        int ProgressAmount = 0;
        int TargetAmount = 0;
        int ClaimedCount = 0;
        int ClaimLimit = 0;
        std::string StatusText;
        GameItem Reward;
    };

    void Bind(const Content& content, std::function<void()> onClaim);
    /// Only while the status shows.
    void RefreshStatusText(std::string_view statusText);

private:
    void Bind(Fields& fields) override;
    void OnLoaded() override;
    void OnDestroy() override;
    void HandleClaimClicked();

    Handle<Label> _titleText;
    Handle<SceneObject> _progressObject;
    Handle<Slider> _progressBar;
    Handle<Label> _progressText;
    Handle<Label> _statusText;
    Handle<SceneObject> _lockedObject;
    Handle<Label> _lockedText;
    Handle<GameItemCell> _rewardCell;
    Handle<SceneObject> _claimableObject;
    Handle<SceneObject> _claimedObject;
    Handle<Button> _claimButton;

    bool _isClaimableNow = false;
    std::function<void()> _onClaimClicked;
};

}  // namespace qm
