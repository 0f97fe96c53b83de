/*
 * Opens the promotion windows, puts the group's current slot on the card and carries out the claim
 * of a free one. Showing a window looks the slot up afresh, and a window that finds none closes
 * itself. The base class drives this flow and calls two hooks, one after a slot is put up and one
 * after a free slot is claimed; the level window uses them to start its paid offer and run the
 * countdown. The stored slot is a borrowed pointer to a shop row.
 */
#include "ui/windows/promotions/PromotionWindows.h"

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/SaveDataController.h"
#include "engine/Time.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/offers/PromotionLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "ui/stack/UIManager.h"
#include "ui/text/TimeFormatUtil.h"
#include "ui/windows/main/MainWindow.h"
#include "ui/windows/promotions/IapPackageCardCell.h"

namespace qm {

QM_COMPONENT(StarterPromotionWindow);
QM_COMPONENT(LevelPromotionWindow);

PlayerSaveData* PromotionWindowBase::TryGetPlayerData() {
    // An empty shop table gives null just as a missing save does, so callers need a single test
    // before they look up slots.
    if (!SaveDataController::HasInstance() || GameDataContainer::ShopProductsByIndex().empty()) return nullptr;
    return FindCurrentSave();
}

Task<Handle<UIWindow>> PromotionWindowBase::OpenPromotionWindowAsync(PromotionGroupType group, std::string windowId) {
    const PlayerSaveData* save = TryGetPlayerData();
    // With no manager, save or slot the task ends with a null handle and nothing is pushed.
    if (!UIManager::HasInstance() || !save || !GameLogic::Promotion().TryGetNextVisibleSlot(*save, group))
        co_return nullptr;
    co_return co_await UIManager::Instance()->Push(std::move(windowId));
}

void PromotionWindowBase::EnqueueCollectEffects(const ShopProductData* slot) {
    if (!slot) return;
    for (const GameItem& reward : slot->Rewards) {
        if (IsGrantableAmount(reward.Type, reward.Amount)) MainWindow::EnqueuePendingCollectEffect(reward);
    }
}

void PromotionWindowBase::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    // Required, because RefreshSlot uses the card without testing it.
    fields.Required("_card", _card);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_dimCloseButton", _dimCloseButton);
}

void PromotionWindowBase::OnInitialize() {
    if (_closeButton) _closeButton->OnClick.Subscribe(this, &PromotionWindowBase::Close);
    if (_dimCloseButton) _dimCloseButton->OnClick.Subscribe(this, &PromotionWindowBase::Close);
}

void PromotionWindowBase::OnDestroy() {
    if (_closeButton) _closeButton->OnClick.Unsubscribe(this);
    if (_dimCloseButton) _dimCloseButton->OnClick.Unsubscribe(this);
}

void PromotionWindowBase::OnShow() {
    RefreshSlot();
}

void PromotionWindowBase::Close() {
    if (UIManager::HasInstance()) UIManager::Instance()->RemoveWindow(WindowId()).Forget();
}

void PromotionWindowBase::RefreshSlot() {
    // Cleared first, so that CurrentSlot() is null and not the previous row if no slot is found
    // and the window closes.
    _currentSlot = nullptr;
    const PlayerSaveData* save = TryGetPlayerData();
    const auto shopIndex = save ? GameLogic::Promotion().TryGetNextVisibleSlot(*save, Group()) : std::nullopt;
    const ShopProductData* product = shopIndex ? PromotionLogic::TryGetSlot(*shopIndex) : nullptr;
    if (!product) return Close();
    _currentSlot = product;
    SetActive(_closeButton, true);
    SetActive(_dimCloseButton, true);
    // Only a free slot gets a claim callback. A paid one gets an empty function, which the card's
    // click handler skips.
    _card->Setup(product, product->IsFree() ? std::function<void()>([this] { ClaimFreeSlot(); }) : nullptr);
    // Runs last, since the level window's hook reads CurrentSlot() and may close the window.
    OnSlotRefreshed(*product);
}

void PromotionWindowBase::ClaimFreeSlot() {
    PlayerSaveData* save = TryGetPlayerData();
    if (!_currentSlot || !save) return;
    // A refused claim stops here: no hook, no collect effects, and the window stays open. After a
    // successful one the hook and the effects still use the claimed row, and the window closes
    // without moving on to the next slot.
    if (!GameLogic::Promotion().TryClaimFreeSlot(*save, _currentSlot->Index)) return;
    OnFreeSlotClaimed(*save, *_currentSlot);
    EnqueueCollectEffects(_currentSlot);
    Close();
}

void LevelPromotionWindow::Bind(Fields& fields) {
    // The base binds the card and the close buttons, so leaving this call out would leave them
    // unset.
    PromotionWindowBase::Bind(fields);
    fields.Optional("_offerTimerObject", _offerTimerObject);
    fields.Optional("_offerTimerText", _offerTimerText);
}

void LevelPromotionWindow::OnSlotRefreshed(const ShopProductData& slot) {
    // Showing a paid slot reports the offer's start before the timer below asks for the seconds
    // left. A free slot reports it only once claimed, through OnFreeSlotClaimed.
    if (PlayerSaveData* save = TryGetPlayerData(); save && !slot.IsFree())
        GameLogic::Promotion().OnMilestoneOfferStarted(*save, ServerTimeProvider::UtcNow());
    _nextTimerRefreshTime = 0;
    RefreshOfferTimer();
}

void LevelPromotionWindow::OnFreeSlotClaimed(PlayerSaveData& playerData, const ShopProductData&) {
    GameLogic::Promotion().OnMilestoneOfferStarted(playerData, ServerTimeProvider::UtcNow());
}

void LevelPromotionWindow::Update() {
    // Free slots have no countdown. For a paid one, a redraw at 20.0 sets the next to 21.0, and
    // the frames between return here.
    if (!CurrentSlot() || CurrentSlot()->IsFree() || Time::UnscaledNow() < _nextTimerRefreshTime) return;
    _nextTimerRefreshTime = Time::UnscaledNow() + 1;
    RefreshOfferTimer();
}

void LevelPromotionWindow::RefreshOfferTimer() {
    if (!_offerTimerText) return;
    const bool shown = CurrentSlot() && !CurrentSlot()->IsFree();
    SetActive(_offerTimerObject ? ObjectRef(_offerTimerObject) : ObjectRef(_offerTimerText), shown);
    const PlayerSaveData* save = shown ? TryGetPlayerData() : nullptr;
    if (!save) return;
    const int seconds = GameLogic::Promotion().GetPaidOfferRemainingSeconds(*save, ServerTimeProvider::UtcNow());
    // With 1 second left the time is still drawn; at 0 the window closes. As showing the window
    // also leads here, an offer that has already run out closes it at once.
    if (seconds < 1) return Close();
    _offerTimerText->SetText(TimeFormatUtil::FormatRemainingTime(TimeSpan::FromSeconds(seconds)));
}

}  // namespace qm
