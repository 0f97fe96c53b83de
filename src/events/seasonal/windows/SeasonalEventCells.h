#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/Color.h"
#include "data/types/GameItem.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "events/frame/windows/LiveOpsMissionCell.h"

namespace qm {

class Button;
class GameItemCell;
class GameItemVisual;
class Image;
class Label;
class Slider;

// The rows of the seasonal event windows. A cell keeps no rule: the window works out every state and hands it over;
// the cell shows it and reports its clicks.

/// A milestone on the track: its threshold, its reward, and a check once it has been reached in this cycle.
class SeasonalMilestoneCell final : public Component {
public:
    int Threshold() const { return _threshold; }

    /// The amount shows from 2 up. Without a preview item the reward is a picture only.
    void Bind(int threshold, SpriteRef rewardIcon, int rewardAmount, bool isClaimed,
              const std::optional<GameItem>& previewItem);
    void SetClaimed(bool isClaimed);
    /// At the start of a cycle: the check goes and the cell punches up to `punchScale` times its size and back.
    void PlayResetPop(float punchScale, float duration);
    void ResetPop();

private:
    void Bind(Fields& fields) override;
    void OnDisable() override { ResetPop(); }
    void OnDestroy() override;
    void RestoreBaseLocalScale();

    Handle<Label> _thresholdText;
    Handle<SceneObject> _claimedObject;
    Handle<GameItemCell> _gameItemCell;

    int _threshold = 0;
    Vec3 _baseLocalScale{1};
    bool _hasBaseLocalScale = false;
    Tween _popTween;
};

/// A daily mission: progress, reward, and a tap that claims it or goes where it is done.
class SeasonalMissionCell final : public LiveOpsMissionCell {
public:
    struct Content {
        int MissionIndex = 0;
        std::string Title;
        SpriteRef Icon;
        int CurrentAmount = 0;
        int TargetAmount = 0;
        int RewardAmount = 0;
        bool IsClaimableNow = false;
        /// Done for today: no further claim until tomorrow.
        bool IsDailyExhausted = false;
        bool IsShortcutInteractable = false;
    };

    bool IsClaimableNow() const { return IsClaimableRow(); }
    bool IsShortcutInteractable() const { return IsShortcutRow(); }

    void Bind(const Content& content, Callback onClaim, Callback onShortcut);

private:
    void Bind(Fields& fields) override;

    Handle<Label> _rewardAmountText;
    Handle<SceneObject> _completedObject;
    Handle<SceneObject> _rewardGroup;
};

/// An item of the shop: its picture and name, its price in season tokens, and what is left of its limit.
class SeasonalShopCell final : public Component {
public:
    static constexpr float LockedContentAlpha = 0.4f;

    struct Content {
        int ShopItemIndex = 0;
        std::string ItemName;
        int RewardAmount = 0;
        SpriteRef ItemIcon;
        std::optional<GameItem> RewardItem;
        int Cost = 0;
        /// The price as the window words it; the digits when empty.
        std::string CostDisplayText;
        int PurchaseLimit = 0;
        int PurchaseCount = 0;
        bool IsClickable = false;
        bool IsSoldOut = false;
        bool IsAffordable = false;
        bool IsUnlocked = true;
        /// Why a locked item cannot be bought.
        std::string LockedLabel;
    };
    using Callback = std::function<void(int shopItemIndex)>;

    int ShopItemIndex() const { return _shopItemIndex; }

    void Bind(const Content& content, Callback onBuy);
    /// The name, with the amount after it from 2 up.
    static std::string BuildTitle(std::string_view itemName, int rewardAmount);
    void HandleBuyClicked();

private:
    void Bind(Fields& fields) override;
    void OnLoaded() override;
    void OnDestroy() override;
    void ApplyCostText(const Content& content);
    void ApplyRemainingText(const Content& content);
    void ApplyContentAlpha(float alpha);

    Handle<Label> _nameText;
    Handle<GameItemVisual> _itemVisual;
    Handle<Label> _costText;
    Handle<Label> _remainingText;
    Handle<Button> _buyButton;
    Handle<SceneObject> _soldOutObject;

    int _shopItemIndex = 0;
    Callback _onBuyClicked;
    Color _defaultCostColor{1, 1, 1, 1};
    bool _hasCachedDefaultCostColor = false;
};

}  // namespace qm
