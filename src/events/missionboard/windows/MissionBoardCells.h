#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/Math.h"
#include "data/types/GameItem.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"
#include "events/frame/windows/LiveOpsMissionCell.h"

namespace qm {

class Button;
class GameItemCell;
class Image;
class Label;
class Slider;
class UIRect;

/// One mission of a board's shown stage: its title, progress and icon, and the reward it sends into the stage's box.
/// The whole row claims while the mission is due and otherwise leads to where it is played.
///
/// The bear's rows call their reward a fish (`fishRewardIcon`), the otters' a reward (`rewardIcon`); either name binds.
class MissionBoardMissionCell final : public LiveOpsMissionCell {
public:
    struct Content {
        int MissionIndex = 0;
        int TargetAmount = 0;
        int CurrentAmount = 0;
        bool IsClaimed = false;
        /// The mission's stage is not open yet.
        bool IsLocked = false;
        SpriteRef MissionIcon;
        SpriteRef RewardSprite;
        bool IsShortcutInteractable = false;
        std::string Title;
    };

    bool IsClaimable() const { return IsClaimableRow(); }
    bool IsShortcut() const { return IsShortcutRow(); }
    /// Where a claimed reward starts its flight; none without the icon.
    Handle<UIRect> RewardIconRect() const;

    void Bind(const Content& content, Callback onClaim, Callback onShortcut);
    /// Off while the reward flies.
    void SetRewardIconVisible(bool isVisible);

private:
    void Bind(Fields& fields) override;

    Handle<Image> _rewardIcon;
    Handle<Image> _claimableRewardIcon;
    Handle<SceneObject> _claimedObject;
};

/// A stage's box: a slot for each of its missions, filled as they are claimed, the stage's reward and a mark once it
/// is cleared. A landing reward punches it.
class MissionBoardStageBox final : public Component {
public:
    int Stage() const { return _stage; }
    Handle<UIRect> BoxRect() const { return _boxRect; }
    const GameItem& Reward() const { return _reward; }
    int SlotCount() const { return static_cast<int>(_slots.size()); }
    bool IsSlotActive(int slotIndex) const;

    void Bind(int stage, const GameItem& stageReward);
    /// The first `claimedCount` slots show.
    void RefreshSlots(int claimedCount);
    void SetClaimed(bool isClaimed);
    /// Out of range is ignored.
    void SetSlotActive(int slotIndex, bool isActive);
    /// A stage with fewer missions than pockets shows only as many.
    void SetSlotCount(int count);
    void PlayPunch(float punchScale, Seconds punchDuration);
    /// The box's centre on the screen; the origin without a box.
    Vec2 GetScreenPosition() const;
    /// Stops a punch where it is and puts the box back to its size.
    void KillTweens();

private:
    void Bind(Fields& fields) override;

    Handle<UIRect> _boxRect;
    std::vector<Handle<SceneObject>> _slots;
    std::vector<Handle<SceneObject>> _slotFrames;
    Handle<GameItemCell> _rewardCell;
    Handle<SceneObject> _claimedObject;
    int _stage = 0;
    GameItem _reward;
};

/// A tab over a board: one a stage, and one for the bonus quest, whose stage is -1.
class MissionBoardStageTab final : public Component {
public:
    using Callback = std::function<void(int stage)>;

    int Stage() const { return _stage; }
    bool IsSelected() const;

    void Bind(int stage, std::string title, Callback onClicked);
    void SetSelected(bool isSelected);
    void SetCleared(bool isCleared);
    void SetInteractable(bool isInteractable);

private:
    void Bind(Fields& fields) override;
    void OnLoaded() override;
    void OnDestroy() override;

    Handle<Button> _button;
    Handle<Label> _titleText;
    Handle<SceneObject> _selectedObject;
    Handle<SceneObject> _clearedObject;
    int _stage = 0;
    Callback _onClicked;
};

}  // namespace qm
