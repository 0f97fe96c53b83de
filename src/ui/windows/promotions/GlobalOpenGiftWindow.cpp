/*
 * Shows the free gift of the global open promotion, lists its rewards and lets the player claim
 * it. OpenAsync pushes the window only if a slot is visible, and OnShow looks the slot up again
 * and keeps it in _currentSlot, which the reward list and the claim both use. The template comes
 * with a cat, a frame and a name tag already placed, so CheckPreview compares them with the slot's
 * rewards and logs any mismatch. A successful claim queues the collect effects and closes the
 * window.
 */
#include "ui/windows/promotions/GlobalOpenGiftWindow.h"

#include "core/Log.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/offers/PromotionLogic.h"
#include "ui/cells/GameItemCell.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/windows/promotions/PromotionWindows.h"

namespace qm {

QM_COMPONENT(GlobalOpenGiftWindow);

namespace {

// Empty when the gift is not visible to this player or its group has no further slot to show.
std::optional<int> VisibleSlot(const PlayerSaveData& save) {
    PromotionLogic& promotion = GameLogic::Promotion();
    if (!promotion.IsGlobalOpenGiftVisible(save)) return std::nullopt;
    return promotion.TryGetNextVisibleSlot(save, PromotionGroupType::GlobalOpenGift);
}

}  // namespace

// Gives a null handle, and pushes nothing, when there is no UI manager, no player data or no
// visible slot.
Task<Handle<UIWindow>> GlobalOpenGiftWindow::OpenAsync() {
    const PlayerSaveData* save = PromotionWindowBase::TryGetPlayerData();
    if (!UIManager::HasInstance() || !save || !VisibleSlot(*save)) co_return nullptr;
    co_return co_await UIManager::Instance()->Push(WindowIds::GlobalOpenGift);
}

void GlobalOpenGiftWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_claimButton", _claimButton);
    fields.Optional("_nicknamePreviewText", _nicknamePreviewText);
    fields.Optional("_rewardListContainer", _rewardListContainer);
    fields.Optional("_rewardCellTemplate", _rewardCellTemplate);
}

void GlobalOpenGiftWindow::OnInitialize() {
    if (_closeButton) _closeButton->OnClick.Subscribe(this, &GlobalOpenGiftWindow::Close);
    if (_claimButton) _claimButton->OnClick.Subscribe(this, &GlobalOpenGiftWindow::OnClaimClicked);
}

void GlobalOpenGiftWindow::OnDestroy() {
    if (_closeButton) _closeButton->OnClick.Unsubscribe(this);
    if (_claimButton) _claimButton->OnClick.Unsubscribe(this);
}

void GlobalOpenGiftWindow::Close() {
    if (UIManager::HasInstance()) UIManager::Instance()->RemoveWindow(WindowId()).Forget();
}

void GlobalOpenGiftWindow::OnShow() {
    // Reset first, so that a show that ends early does not leave the slot of an earlier show to be
    // claimed.
    _currentSlot = nullptr;
    const PlayerSaveData* save = PromotionWindowBase::TryGetPlayerData();
    const auto shopIndex = save ? VisibleSlot(*save) : std::nullopt;
    const ShopProductData* slot = shopIndex ? PromotionLogic::TryGetSlot(*shopIndex) : nullptr;
    // The slot is looked up anew and may be missing although the window was pushed; the window
    // then closes without drawing anything. Past this line the save is not null either, since a
    // slot is found only through it.
    if (!slot) return Close();
    _currentSlot = slot;
    CheckPreview(*slot);
    if (_nicknamePreviewText) _nicknamePreviewText->SetText(save->Nickname());
    RebuildRewardList();
}

// Reports differences in the log and changes nothing on screen; the window opens all the same. The
// preview is part of the template, so new reward data does not update it by itself.
void GlobalOpenGiftWindow::CheckPreview(const ShopProductData& slot) const {
    const auto indexOf = [&](GameItemType type) {
        // Takes the first reward of the type, so a second one of the same type is not compared.
        const auto reward = std::ranges::find(slot.Rewards, type, &GameItem::Type);
        if (reward != slot.Rewards.end()) return reward->Index;
        Log::Error("[GlobalOpenGiftWindow] 슬롯에 {} 보상이 없습니다. shopIndex={}", EnumName(type), slot.Index);
        // A missing reward is logged here and gives 0, which is then compared with the placed
        // index like any other value.
        return 0;
    };
    if (const int cat = indexOf(GameItemType::Cat); cat != PreplacedCatIndex) {
        Log::Error(
            "[GlobalOpenGiftWindow] 사전 배치된 고양이({})가 CSV 보상({})과 다릅니다. 템플릿의 고양이를 바꾸고 "
            "PreplacedCatIndex를 고치세요. shopIndex={}",
            PreplacedCatIndex, cat, slot.Index);
    }
    if (const int frame = indexOf(GameItemType::ProfileFrame); frame != PreplacedFrameIndex) {
        Log::Error(
            "[GlobalOpenGiftWindow] 사전 배치된 프레임({})이 CSV 보상({})과 다릅니다. 템플릿의 프레임을 바꾸고 "
            "PreplacedFrameIndex를 고치세요. shopIndex={}",
            PreplacedFrameIndex, frame, slot.Index);
    }
    if (const int theme = indexOf(GameItemType::ProfileNicknameTheme); theme != PreplacedNicknameThemeIndex) {
        Log::Error(
            "[GlobalOpenGiftWindow] 사전 배치된 닉네임틀({})이 CSV 보상({})과 다릅니다. 템플릿의 닉네임틀을 "
            "바꾸고 PreplacedNicknameThemeIndex를 고치세요. shopIndex={}",
            PreplacedNicknameThemeIndex, theme, slot.Index);
    }
}

void GlobalOpenGiftWindow::RebuildRewardList() {
    // The old cells go before the checks, so a show without a container or template does not keep
    // the cells of the last one.
    DestroyObjects(_spawnedRewardCells);
    if (!_rewardListContainer || !_rewardCellTemplate || !_currentSlot) return;
    for (const GameItem& reward : _currentSlot->Rewards) {
        // A reward whose amount cannot be granted for its type gets no cell, so the list can be
        // shorter than the slot's rewards.
        if (!IsGrantableAmount(reward.Type, reward.Amount)) continue;
        const auto cell = UITemplateInstantiator::Instantiate(_rewardCellTemplate, _rewardListContainer);
        if (!cell) continue;
        cell->Setup(GameItemLogic::GetSprite(reward.Type, reward.Index), std::to_string(reward.Amount), reward.Type,
                    reward.Index, false);
        // A click on the cell previews the reward; claiming goes through the claim button.
        cell->EnableJustPreviewOnClick(reward);
        _spawnedRewardCells.push_back(cell);
    }
}

void GlobalOpenGiftWindow::OnClaimClicked() {
    // The save is fetched again at the click, while the slot is the one the window has been
    // showing.
    PlayerSaveData* save = PromotionWindowBase::TryGetPlayerData();
    if (!_currentSlot || !save) return;
    // If the claim is refused, the window stays open and no effects are queued.
    if (!GameLogic::Promotion().TryClaimFreeSlot(*save, _currentSlot->Index)) return;
    // Queued after the claim has succeeded, so the effects stand for rewards that were really
    // given.
    PromotionWindowBase::EnqueueCollectEffects(_currentSlot);
    Close();
}

}  // namespace qm
