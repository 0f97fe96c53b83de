/*
 * Shows and pays what past seasons and events still owe, in two tap-to-claim windows. On show,
 * each checks that something is due, closes again if not, and otherwise draws its figures from the
 * logic layer without claiming. The tap then makes the claim through that layer, without handing
 * it the displayed figures, and closes the window. `_isClaimed` is cleared on show and set just
 * before a claim, so one showing claims at most once.
 */
#include "ui/windows/season/SeasonEndClaimWindows.h"

#include <algorithm>

#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/offers/PassSaveDomain.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/layout/GridLayout.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "events/frame/LiveOpsMissedRewardLogic.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/pass/SeasonPassLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "ui/cells/GameItemCell.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/stack/UIManager.h"
#include "ui/windows/season/SeasonPassLocalization.h"

namespace qm {

QM_COMPONENT(ClaimBonusBankWindow);
QM_COMPONENT(ClaimMissedRewardWindow);

namespace {

bool IsPassUnlocked() {
    return GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::SeasonPass);
}

/// One item for each kind, in the order that the kinds first come, with the amounts summed.
std::vector<GameItem> MergedByItem(const std::vector<GameItem>& rewards) {
    std::vector<GameItem> merged;
    for (const GameItem& reward : rewards) {
        // `Type` and `Index` must both match. For example, 5 of one kind, then 2 of another, then
        // 3 of the first give two entries, 8 and 2, in that order.
        const auto same = std::ranges::find_if(
            merged, [&](const GameItem& item) { return item.Type == reward.Type && item.Index == reward.Index; });
        if (same == merged.end()) {
            merged.push_back(reward);
        } else {
            same->Amount += reward.Amount;
        }
    }
    return merged;
}

}  // namespace

bool ClaimBonusBankWindow::ShouldShowClaimWindow() {
    return IsPassUnlocked() && GameLogic::SeasonPass().HasPendingBonusBankClaim();
}

void ClaimBonusBankWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_titleText", _titleText);
    fields.Optional("_amountText", _amountText);
    fields.Optional("_tapToClaimButton", _tapToClaimButton);
}

void ClaimBonusBankWindow::OnInitialize() {
    if (_tapToClaimButton) _tapToClaimButton->OnClick.Subscribe(this, &ClaimBonusBankWindow::OnTapToClaim);
}

void ClaimBonusBankWindow::OnDestroy() {
    if (_tapToClaimButton) _tapToClaimButton->OnClick.Unsubscribe(this);
}

void ClaimBonusBankWindow::OnShow() {
    if (!ShouldShowClaimWindow()) return PopIfTop().Forget();
    _isClaimed = false;
    // Every period that the player was away for pays here at once, under the name of the oldest.
    const auto due = GameLogic::SeasonPass().GetBonusBanksDue();
    // Two banks of 30 and 45 gems show as a single 75.
    int gems = 0;
    for (const auto& bank : due) gems += bank->AccumulatedGems;
    // `front()` needs at least one bank, which rests on the pending check at the top of this
    // method.
    if (_titleText) _titleText->SetText(SeasonPassLocalization::GetStyledName(due.front()->SeasonIndex));
    if (_amountText) _amountText->SetText(fmt::format("{} {}", GameItemLogic::GetRichText(GameItemType::Gem), gems));
}

void ClaimBonusBankWindow::OnTapToClaim() {
    if (_isClaimed) return;
    if (!IsPassUnlocked()) return PopIfTop().Forget();
    // Set before claiming and closing: the window closes asynchronously, so a second tap can still
    // arrive while it goes.
    _isClaimed = true;
    const int amount = GameLogic::SeasonPass().ClaimBonusBank();
    // The effect plays for the amount that the claim returned, not for the figure on the label. It
    // comes after the claim, so the gems don't depend on it.
    if (amount > 0 && CollectEffectManager::HasInstance())
        CollectEffectManager::Instance()->PlayCollectEffect({GameItemType::Gem, amount}, amount, SpriteRef());
    PopIfTop().Forget();
}

bool ClaimMissedRewardWindow::ShouldShowClaimWindow() {
    return GameLogic::SeasonPass().HasPendingMissedRewardsClaim() ||
           GameLogic::LiveOpsMissedReward().HasMissedRewards(ServerTimeProvider::UtcNow());
}

void ClaimMissedRewardWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_itemCellRoot", _itemCellRoot);
    fields.Optional("_rewards", _rewards);
    fields.Value("_mostRewardsHeight", _mostRewardsHeight);
    fields.Value("_itemCellPrefab", _itemCellPrefab);
    fields.Optional("_tapToClaimButton", _tapToClaimButton);
}

void ClaimMissedRewardWindow::OnInitialize() {
    if (_tapToClaimButton) _tapToClaimButton->OnClick.Subscribe(this, &ClaimMissedRewardWindow::OnTapToClaim);
}

void ClaimMissedRewardWindow::OnDestroy() {
    if (_tapToClaimButton) _tapToClaimButton->OnClick.Unsubscribe(this);
    DestroyCells();
}

void ClaimMissedRewardWindow::OnShow() {
    if (!ShouldShowClaimWindow()) return PopIfTop().Forget();
    _isClaimed = false;
    BuildCells();
}

void ClaimMissedRewardWindow::DestroyCells() {
    DestroyObjects(_spawnedCells);
}

void ClaimMissedRewardWindow::BuildCells() {
    DestroyCells();
    if (!FindCurrentSave()) return;
    // Season and event rewards are joined before the merge, so 3 of an item from one and 2 from
    // the other share a cell that reads 5. Season items come first.
    std::vector<GameItem> rewards = GameLogic::SeasonPass().GetPendingMissedRewards();
    std::ranges::copy(GameLogic::LiveOpsMissedReward().GetMissedRewards(ServerTimeProvider::UtcNow()),
                      std::back_inserter(rewards));
    // `FitRewardsToRows` uses `_itemCellRoot` without a check and relies on this one.
    if (rewards.empty() || !_itemCellPrefab || !_itemCellRoot) return;
    for (const GameItem& item : MergedByItem(rewards)) {
        const auto cell = _itemCellPrefab->Instantiate<GameItemCell>(_itemCellRoot);
        if (!cell) continue;
        cell->Setup(GameItemLogic::GetSprite(item.Type, item.Index), std::to_string(item.Amount), item.Type, item.Index,
                    false);
        cell->EnableJustPreviewOnClick(item);
        cell->SetInteractable(true);
        _spawnedCells.push_back(cell);
    }
    // Runs after the loop so that the grid measures all the cells.
    FitRewardsToRows();
}

void ClaimMissedRewardWindow::FitRewardsToRows() {
    const auto grid = _itemCellRoot->GetComponent<GridLayout>();
    if (!_rewards || !grid) return;
    // At the default cap of 706, a grid that needs 350 gets 350 and one that needs 900 gets 706.
    _rewards->SetHeight(std::min(grid->PreferredHeight(_rewards->Width()), _mostRewardsHeight));
}

void ClaimMissedRewardWindow::OnTapToClaim() {
    if (_isClaimed) return;
    // Checked again because time has passed since the window was shown; with nothing left to
    // claim, the tap just closes it.
    if (ShouldShowClaimWindow()) {
        _isClaimed = true;
        GameLogic::SeasonPass().ClaimMissedRewards();
        GameLogic::LiveOpsMissedReward().ClaimMissedRewards(ServerTimeProvider::UtcNow());
    }
    PopIfTop().Forget();
}

}  // namespace qm
