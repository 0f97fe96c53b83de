/*
 * Shows the rows of the seasonal windows: a milestone, a mission and a shop item. The window works
 * out the state, hands it to `Bind`, and the cell writes it into its labels, pictures and buttons;
 * clicks go back through the callbacks given in the same call. Cells can be bound again, so each
 * binding also undoes what an earlier one may have left. Two values, the milestone's size and the
 * price's colour, are read from the scene once, before the code first changes them, and are
 * restored from that copy.
 */
#include "events/seasonal/windows/SeasonalEventCells.h"

#include <fmt/format.h>
#include <algorithm>

#include "core/Log.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameConstants.h"
#include "ui/cells/GameItemCell.h"
#include "ui/cells/GameItemVisual.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/ShopDisplayUtil.h"

namespace qm {

QM_COMPONENT(SeasonalMilestoneCell);
QM_COMPONENT(SeasonalMissionCell);
QM_COMPONENT(SeasonalShopCell);

// A milestone.

void SeasonalMilestoneCell::Bind(Fields& fields) {
    fields.Optional("_thresholdText", _thresholdText);
    fields.Optional("_claimedObject", _claimedObject);
    fields.Optional("_gameItemCell", _gameItemCell);
}

// An amount of 1 leaves the number empty, while 5 shows "5". Without a preview item the cell is
// set up as a coin with no index, which only fills the arguments; the picture comes from
// `rewardIcon`.
void SeasonalMilestoneCell::Bind(int threshold, SpriteRef rewardIcon, int rewardAmount, bool isClaimed,
                                 const std::optional<GameItem>& previewItem) {
    _threshold = threshold;
    if (_thresholdText) _thresholdText->SetText(fmt::format("{}", threshold));
    if (_gameItemCell) {
        const std::string amount = rewardAmount < 2 ? "" : fmt::format("{}", rewardAmount);
        _gameItemCell->Setup(std::move(rewardIcon), amount, previewItem ? previewItem->Type : GameItemType::Coin,
                             previewItem ? previewItem->Index : GameItem::NoIndex);
        // A reward without a preview keeps its colours; a tap on it just does nothing.
        if (previewItem) {
            _gameItemCell->EnableJustPreviewOnClick(*previewItem);
        } else {
            _gameItemCell->DisableJustPreviewOnClick();
        }
    }
    SetClaimed(isClaimed);
}

void SeasonalMilestoneCell::SetClaimed(bool isClaimed) {
    SetActive(_claimedObject, isClaimed);
}

void SeasonalMilestoneCell::PlayResetPop(float punchScale, float duration) {
    SetClaimed(false);
    if (punchScale <= 1 || duration <= 0) return;
    // The base size is read only before the first pop. Read during a pop, it would take an
    // enlarged size for the normal one, and the cell would grow from reset to reset.
    if (!_hasBaseLocalScale) {
        _baseLocalScale = Object().LocalScale();
        _hasBaseLocalScale = true;
    }
    // A pop that is still running ends here and the size goes back, so the new one starts from the
    // base size.
    _popTween.Kill();
    Object().SetLocalScale(_baseLocalScale);
    // The punch is the part added to the base: a `punchScale` of 1.2 adds 0.2 of the base size. It
    // runs on unscaled time, so a paused or slowed game does not hold it up.
    _popTween = Tween::PunchScale(Object(), _baseLocalScale * (punchScale - 1), Seconds(duration), 6, 0.5f)
                    .SetUnscaled()
                    .OnKill([this] { RestoreBaseLocalScale(); });
}

void SeasonalMilestoneCell::ResetPop() {
    _popTween.Kill();
    RestoreBaseLocalScale();
}

// Also runs when the tween is killed. Before the first pop there is no base size yet, and the
// scale stays as the scene set it.
void SeasonalMilestoneCell::RestoreBaseLocalScale() {
    _popTween = {};
    if (_hasBaseLocalScale) Object().SetLocalScale(_baseLocalScale);
}

// The tween's callback holds `this`, so the tween must not outlive the cell.
void SeasonalMilestoneCell::OnDestroy() {
    _popTween.Kill();
}

// A mission.

void SeasonalMissionCell::Bind(Fields& fields) {
    LiveOpsMissionCell::Bind(fields);
    fields.Optional("_rewardAmountText", _rewardAmountText);
    fields.Optional("_completedObject", _completedObject);
    fields.Optional("_rewardGroup", _rewardGroup);
}

void SeasonalMissionCell::Bind(const Content& content, Callback onClaim, Callback onShortcut) {
    // A mission done for today loses its shortcut here, even if the window marks the shortcut as
    // usable.
    BindRow({.MissionIndex = content.MissionIndex,
             .Title = content.Title,
             .CurrentAmount = content.CurrentAmount,
             .TargetAmount = content.TargetAmount,
             .IsClaimable = content.IsClaimableNow,
             .IsShortcut = content.IsShortcutInteractable && !content.IsDailyExhausted},
            std::move(onClaim), std::move(onShortcut));
    // Without an icon of its own the mission keeps the template's picture.
    if (_missionIcon && content.Icon) _missionIcon->SetSprite(content.Icon);
    if (_rewardAmountText) _rewardAmountText->SetText(fmt::format("{}", content.RewardAmount));
    // Exactly one of the two is asked to show: the completed mark or the reward.
    SetActive(_completedObject, content.IsDailyExhausted);
    SetActive(_rewardGroup, !content.IsDailyExhausted);
}

// A shop item.

void SeasonalShopCell::Bind(Fields& fields) {
    fields.Optional("_nameText", _nameText);
    fields.Optional("_itemVisual", _itemVisual);
    fields.Optional("_costText", _costText);
    fields.Optional("_remainingText", _remainingText);
    fields.Optional("_buyButton", _buyButton);
    fields.Optional("_soldOutObject", _soldOutObject);
}

void SeasonalShopCell::OnLoaded() {
    if (_buyButton) _buyButton->OnClick.Subscribe(this, &SeasonalShopCell::HandleBuyClicked);
    if (!_itemVisual)
        Log::Error("[SeasonalShopCell] _itemVisual 미배선 — 상품 겉모습이 갱신되지 않습니다. ({})", Object().Name());
}

void SeasonalShopCell::OnDestroy() {
    if (_buyButton) _buyButton->OnClick.Unsubscribe(this);
    // Lets go of whatever the window's callback has captured.
    _onBuyClicked = nullptr;
}

std::string SeasonalShopCell::BuildTitle(std::string_view itemName, int rewardAmount) {
    if (rewardAmount < 2) return std::string(itemName);
    return fmt::format("{} {}", itemName, Localize("UI/Shop/Feed/RewardQuantity", {{"AMOUNT", rewardAmount}}));
}

void SeasonalShopCell::Bind(const Content& content, Callback onBuy) {
    _onBuyClicked = std::move(onBuy);
    _shopItemIndex = content.ShopItemIndex;
    if (_nameText) _nameText->SetText(BuildTitle(content.ItemName, content.RewardAmount));
    if (_itemVisual) _itemVisual->Bind(content.RewardItem, content.ItemIcon);
    ApplyCostText(content);
    ApplyRemainingText(content);
    // Must follow `ApplyCostText`: that sets a whole colour, alpha included, and would wipe out
    // the dimming of a locked item.
    ApplyContentAlpha(content.IsUnlocked ? 1.f : LockedContentAlpha);
    SetActive(_soldOutObject, content.IsSoldOut);
    if (_buyButton) _buyButton->SetInteractable(content.IsClickable);
}

void SeasonalShopCell::ApplyCostText(const Content& content) {
    if (!_costText) return;
    // Taken before the first `SetColor`. Later the label may hold the colour for an unaffordable
    // price, which must not become the default.
    if (!_hasCachedDefaultCostColor) {
        _defaultCostColor = _costText->Color();
        _hasCachedDefaultCostColor = true;
    }
    // A limit of 0 means no limit. With limit 3 and count 3 the price goes; with limit 0 and count
    // 5 it stays.
    const bool isLimitReached = content.PurchaseLimit > 0 && content.PurchaseCount >= content.PurchaseLimit;
    if (isLimitReached) {
        _costText->SetText("");
        SetActive(_costText, false);
        return;
    }
    // An earlier binding may have hidden the price at its limit.
    SetActive(_costText, true);
    _costText->SetText(ShopDisplayUtil::FormatPrice(content.Cost, content.CostDisplayText));
    _costText->SetColor(content.IsAffordable ? _defaultCostColor : GameConstants::InsufficientCostColor);
}

void SeasonalShopCell::ApplyRemainingText(const Content& content) {
    if (!_remainingText) return;
    // The reason for the lock takes the place of the remaining count, and shows even for an item
    // without a limit.
    if (!content.IsUnlocked) {
        SetActive(_remainingText, true);
        _remainingText->SetText(content.LockedLabel);
        _remainingText->SetColor(GameConstants::InsufficientCostColor);
        return;
    }
    SetActive(_remainingText, content.PurchaseLimit > 0);
    if (content.PurchaseLimit < 1) return;
    _remainingText->SetText(
        ShopDisplayUtil::FormatRemainingPurchaseCount(content.PurchaseCount, content.PurchaseLimit));
    _remainingText->SetColor(ShopDisplayUtil::ResolvePurchaseCountColor(content.PurchaseCount, content.PurchaseLimit));
}

// The remaining text is left out, so the reason for a lock stays at full strength while the rest
// is dimmed.
void SeasonalShopCell::ApplyContentAlpha(float alpha) {
    if (_nameText) _nameText->SetAlpha(alpha);
    if (_itemVisual) _itemVisual->SetIconAlpha(alpha);
    if (_costText) _costText->SetAlpha(alpha);
}

void SeasonalShopCell::HandleBuyClicked() {
    if (_onBuyClicked) _onBuyClicked(_shopItemIndex);
}

}  // namespace qm
