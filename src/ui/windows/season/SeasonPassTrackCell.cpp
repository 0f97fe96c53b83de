/*
 * Draws one level of the pass and handles the taps on it. Setup binds a reward row and Refresh
 * brings newer progress; both end in RefreshClaimState, which works out the marks, colours and buy
 * button from the row, the save record and the current level. A tap on a reward goes through
 * Claim, which reports, previews or grants. The buy button leads through a confirm dialog to the
 * unlock, and that path does not redraw the cell itself. The original colours are cached before
 * the first tint, so that a cell can move between seasons.
 */
#include "ui/windows/season/SeasonPassTrackCell.h"

#include "core/Log.h"
#include "data/gamedata/rows/SeasonData.h"
#include "data/savedata/HeldSave.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/offers/PassSaveDomain.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "logic/pass/SeasonPassLogic.h"
#include "ui/cells/GameItemCell.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/prompts/InsufficientResourceShopPrompt.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/shop/preview/PreviewWindow.h"
#include "ui/windows/shop/preview/TileObjectThemePreviewWindow.h"

namespace qm {

QM_COMPONENT(SeasonPassTrackCell);

namespace {

std::vector<Handle<Image>> ImagesUnder(const Handle<SceneObject>& object) {
    // Inactive images are included because the reached and not reached marks are switched on and
    // off against each other, so one of the two is normally hidden when this runs.
    return object ? object->GetComponentsInChildren<Image>(Inactive::Include) : std::vector<Handle<Image>>{};
}

std::vector<Color> ColorsOf(const std::vector<Handle<Image>>& images) {
    std::vector<Color> colors;
    // A missing image still adds an entry, which keeps the colours in step with the images for
    // TintBack.
    for (const auto& image : images) colors.push_back(image ? image->Color() : Colors::White);
    return colors;
}

void Tint(const std::vector<Handle<Image>>& images, Color color) {
    for (const auto& image : images) {
        if (image) image->SetColor(color);
    }
}

void TintBack(const std::vector<Handle<Image>>& images, const std::vector<Color>& colors) {
    // Pairs image and colour by position, so both lists must come from the same collection; the
    // shorter one sets the end.
    for (size_t i = 0; i < images.size() && i < colors.size(); ++i) {
        if (images[i]) images[i]->SetColor(colors[i]);
    }
}

/// About the reward on that cell: the message goes with the cell, or once another card covers the pass.
void ShowSystemMessage(std::string message, const SeasonPassTrackCell& about) {
    if (message.empty()) return;
    SystemMessageWindow::ShowMessageAsync(std::move(message), SeasonPassTrackCell::SystemMessageColor,
                                          SeasonPassTrackCell::SystemMessageDurationSeconds, true,
                                          SeasonPassTrackCell::SystemMessageTextAnchoredPosY, about)
        .Forget();
}

void PlayCollectEffectFrom(const GameItem& item, const Handle<GameItemCell>& source) {
    if (item.Amount <= 0 || !CollectEffectManager::HasInstance()) return;
    // Without a cell to start from, the effect is played without a start point; otherwise it
    // starts at the centre of the cell on the screen.
    if (!source) return CollectEffectManager::Instance()->PlayCollectEffect(item, item.Amount, SpriteRef());
    const Vec2 start = source->GetComponent<UIRect>()->ScreenBounds().Center();
    CollectEffectManager::Instance()->PlayCollectEffect(item, start);
}

bool HasEnoughGems(int price) {
    const PlayerSaveData* save = FindCurrentSave();
    // No current save counts as not enough, whatever the price.
    return save && save->Gem() >= price;
}

/// The dialog pops first, so that a prompt that follows it stands on the pass and not under the dialog.
Task<> UnlockAfterConfirmAsync() {
    // What the player confirmed was of this save: another that took its place meanwhile is not acted on.
    const HeldSave held = HeldSave::Current();
    co_await ConfirmWindow::PopIfTopAsync();
    if (!held.IsCurrent()) co_return;
    // The unlock decides for itself whether it goes through. The gem check in OnBuyLevelClicked
    // was made before the dialog opened, and the balance may have changed since.
    if (!GameLogic::SeasonPass().TryUnlockNextLevelWithGem())
        InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Gem);
}

Task<> ConfirmBuyLevelAsync(int price) {
    // No dialog means no purchase: the unlock is reached only through the confirm handler below.
    // The handlers hold their own copy of the dialog's handle, because this coroutine has ended by
    // the time a button is pressed.
    const auto dialog =
        co_await ConfirmWindow::TryOpenAsync(Localize("UI/SeasonPass/BuyNextLevelConfirmMessage", {{"VALUE", price}}));
    if (!dialog) co_return;
    // Each handler runs once: whichever button is pressed first takes both away.
    const auto removeBoth = [dialog] {
        if (!dialog) return;
        dialog->OnConfirmClicked.Unsubscribe(dialog.Get());
        dialog->OnCancelClicked.Unsubscribe(dialog.Get());
    };
    dialog->OnConfirmClicked.Subscribe(dialog.Get(), [removeBoth] {
        // Unsubscribed before the unlock starts, so that a second press while the dialog is still
        // closing cannot buy another level.
        removeBoth();
        UnlockAfterConfirmAsync().Forget();
    });
    dialog->OnCancelClicked.Subscribe(dialog.Get(), removeBoth);
}

}  // namespace

void PreviewSeasonPassReward(const GameItem& item) {
    if (item.Type == GameItemType::TileObjectTheme) {
        TileObjectThemePreviewWindow::OpenAsync(item.Index, TileObjectThemePreviewWindow::Mode::Showcase, 1).Forget();
    } else {
        PreviewWindow::OpenJustPreviewAsync(item, true, TileObjectPaletteSelection::ForSingleTileObject(1)).Forget();
    }
}

void SeasonPassTrackCell::SeasonLevelStateColorSet::Bind(Fields& fields) {
    fields.Value("_seasonIndex", SeasonIndex);
    fields.Value("_reachedColor", ReachedColor);
    fields.Value("_notReachedColor", NotReachedColor);
    fields.Value("_reachedLevelTextColor", ReachedLevelTextColor);
    fields.Value("_notReachedLevelTextColor", NotReachedLevelTextColor);
}

void SeasonPassTrackCell::Bind(Fields& fields) {
    fields.Optional("_freeItemCell", _freeItemCell);
    fields.Optional("_freeClaimedObject", _freeClaimedObject);
    fields.Optional("_freeClaimableObject", _freeClaimableObject);
    fields.Optional("_paidItemCell", _paidItemCell);
    fields.Optional("_paidClaimedObject", _paidClaimedObject);
    fields.Optional("_paidClaimableObject", _paidClaimableObject);
    fields.Optional("_paidLockedObject", _paidLockedObject);
    fields.Optional("_levelText", _levelText);
    fields.Optional("_levelReachedObject", _levelReachedObject);
    fields.Optional("_levelNotReachedObject", _levelNotReachedObject);
    fields.Records("_seasonLevelStateColors", _seasonLevelStateColors);
    fields.Optional("_buyLevelButton", _buyLevelButton);
    fields.Optional("_buyLevelPriceText", _buyLevelPriceText);
}

void SeasonPassTrackCell::OnInitialize() {
    // A reached theme is claimed with a tap like any reward; the cell previews it only while it is out of reach.
    for (const auto& cell : {_freeItemCell, _paidItemCell}) {
        if (cell) cell->RaiseEveryClick();
    }
    if (_freeItemCell) _freeItemCell->OnClicked.Subscribe(this, &SeasonPassTrackCell::OnFreeRewardClicked);
    if (_paidItemCell) _paidItemCell->OnClicked.Subscribe(this, &SeasonPassTrackCell::OnPaidRewardClicked);
    if (_buyLevelButton) _buyLevelButton->OnClick.Subscribe(this, &SeasonPassTrackCell::OnBuyLevelClicked);
    // Taken here, before the first Setup can tint anything.
    CacheLevelStateImages();
}

void SeasonPassTrackCell::OnDestroy() {
    if (_freeItemCell) _freeItemCell->OnClicked.Unsubscribe(this);
    if (_paidItemCell) _paidItemCell->OnClicked.Unsubscribe(this);
    if (_buyLevelButton) _buyLevelButton->OnClick.Unsubscribe(this);
}

void SeasonPassTrackCell::CacheLevelStateImages() {
    // Only the first call collects. A later one would read season colours that were already
    // applied and keep them as the defaults.
    if (std::exchange(_hasCachedLevelStateImages, true)) return;
    _levelReachedImages = ImagesUnder(_levelReachedObject);
    _levelNotReachedImages = ImagesUnder(_levelNotReachedObject);
    _defaultLevelReachedColors = ColorsOf(_levelReachedImages);
    _defaultLevelNotReachedColors = ColorsOf(_levelNotReachedImages);
    _defaultLevelTextColor = _levelText ? _levelText->Color() : Colors::White;
}

void SeasonPassTrackCell::Setup(const SeasonRewardData* rewardData, std::shared_ptr<PassSaveRecord> seasonSaveData,
                                int currentLevel, SpriteRef freeRewardSprite, SpriteRef paidRewardSprite) {
    // The row is kept as a bare pointer and read again by later refreshes and taps, so it must
    // outlive its use here. A null row leaves the cell looking as it did, and taps on its rewards
    // then do nothing.
    _rewardData = rewardData;
    _seasonSaveData = std::move(seasonSaveData);
    _currentLevel = currentLevel;
    if (!_rewardData) return;
    const SeasonRewardData& row = *_rewardData;
    if (_freeItemCell)
        _freeItemCell->Setup(std::move(freeRewardSprite), std::to_string(row.FreeRewardAmount), row.FreeRewardType,
                             row.FreeRewardIndex, false);
    if (_paidItemCell)
        _paidItemCell->Setup(std::move(paidRewardSprite), std::to_string(row.PaidRewardAmount), row.PaidRewardType,
                             row.PaidRewardIndex, false);
    if (_levelText) _levelText->SetText(std::to_string(row.Level));
    // Comes last, because it hides the amounts of claimed rewards that the item cells have just
    // been given.
    RefreshClaimState();
}

void SeasonPassTrackCell::Refresh(std::shared_ptr<PassSaveRecord> seasonSaveData, int currentLevel) {
    _seasonSaveData = std::move(seasonSaveData);
    _currentLevel = currentLevel;
    RefreshClaimState();
}

void SeasonPassTrackCell::RefreshClaimState() {
    // Both the row and the record are needed; until then the marks stay as they are.
    if (!_rewardData || !_seasonSaveData) return;
    ApplyLevelStateColors();
    const int level = _rewardData->Level;
    const PassSaveRecord& record = *_seasonSaveData;
    // A level counts as reached once the player stands on it: at level 4, cell 4 is reached and
    // cell 5 is not.
    const bool reached = _currentLevel >= level;
    const bool freeClaimed = record.HasClaimedFreeLevel(level);
    const bool paidClaimed = record.HasClaimedPaidLevel(level);
    const bool isPaidPassActive = record.IsPaidPassPurchased;
    SetActive(_levelReachedObject, reached);
    SetActive(_levelNotReachedObject, !reached);
    SetActive(_freeClaimedObject, freeClaimed);
    SetActive(_freeClaimableObject, reached && !freeClaimed);
    SetActive(_paidClaimedObject, paidClaimed);
    // The paid side needs the purchase as well as the level. The lock below follows the purchase
    // alone, so it also shows on levels already reached.
    SetActive(_paidClaimableObject, reached && isPaidPassActive && !paidClaimed);
    SetActive(_paidLockedObject, !isPaidPassActive);
    // The tick lets the reward show through, but not how many it was.
    if (freeClaimed && _freeItemCell) _freeItemCell->HideAmount();
    if (paidClaimed && _paidItemCell) _paidItemCell->HideAmount();
    RefreshBuyLevelButton();
}

void SeasonPassTrackCell::ApplyLevelStateColors() {
    CacheLevelStateImages();
    // The row names the season first, then the save record; 0 means that neither is there.
    const int seasonIndex = _rewardData ? _rewardData->SeasonIndex : _seasonSaveData ? _seasonSaveData->SeasonIndex : 0;
    const auto set = std::ranges::find(_seasonLevelStateColors, seasonIndex, &SeasonLevelStateColorSet::SeasonIndex);
    // The index is checked as well as the search result, because a colour set left at its default
    // index of 0 would otherwise match a cell without a season.
    if (seasonIndex <= 0 || set == _seasonLevelStateColors.end()) {
        // Restores rather than skips, since the cell may still wear the colours of a season it
        // showed before.
        TintBack(_levelReachedImages, _defaultLevelReachedColors);
        TintBack(_levelNotReachedImages, _defaultLevelNotReachedColors);
        if (_levelText) _levelText->SetColor(_defaultLevelTextColor);
        return;
    }
    Tint(_levelReachedImages, set->ReachedColor);
    Tint(_levelNotReachedImages, set->NotReachedColor);
    const bool reached = _rewardData && _currentLevel >= _rewardData->Level;
    if (_levelText) _levelText->SetColor(reached ? set->ReachedLevelTextColor : set->NotReachedLevelTextColor);
}

void SeasonPassTrackCell::RefreshBuyLevelButton() {
    // At most the level right after the current one offers the button: at level 4 that is the cell
    // of level 5. A price of 0 or less hides it there too.
    const bool isNext = _rewardData && _rewardData->Level == _currentLevel + 1;
    const int price = isNext ? GameLogic::SeasonPass().GetNextLevelUnlockGemPrice() : 0;
    SetActive(_buyLevelButton, price > 0);
    if (price <= 0 || !_buyLevelPriceText) return;
    _buyLevelPriceText->SetText(fmt::format("{} {}", GameItemLogic::GetRichText(GameItemType::Gem), price));
    // The colour reflects the gems held at this refresh; a press on the button checks them again.
    _buyLevelPriceText->SetColor(HasEnoughGems(price) ? AffordablePriceColor : UnaffordablePriceColor);
}

void SeasonPassTrackCell::OnFreeRewardClicked() {
    Claim(false);
}
void SeasonPassTrackCell::OnPaidRewardClicked() {
    Claim(true);
}

void SeasonPassTrackCell::Claim(bool isPaid) {
    if (!_rewardData || !_seasonSaveData) return;
    const int level = _rewardData->Level;
    const bool isPaidPassActive = _seasonSaveData->IsPaidPassPurchased;
    // A paid claim counts only while the paid pass is active. Without the pass the tap falls
    // through to the preview instead of the message.
    const bool hasClaimed = isPaid ? isPaidPassActive && _seasonSaveData->HasClaimedPaidLevel(level)
                                   : _seasonSaveData->HasClaimedFreeLevel(level);
    if (hasClaimed) return ShowSystemMessage(Localize("UI/SeasonPass/AlreadyClaimed"), *this);
    const GameItem item = isPaid ? _rewardData->PaidReward() : _rewardData->FreeReward();
    // Out of reach means a preview and no grant. At level 3, a tap on the free reward of level 4
    // ends here, as does a tap on any paid reward without the pass.
    if (_currentLevel < level || (isPaid && !isPaidPassActive)) return PreviewSeasonPassReward(item);

    SeasonPassLogic& pass = GameLogic::SeasonPass();
    // The pass logic has the last word before anything is granted; its refusal ends the tap
    // without a message.
    if (!(isPaid ? pass.CanClaimPaidReward(level) : pass.CanClaimFreeReward(level))) return;
    if (!GameLogic::Reward().EarnGameItem(item, GameItemSource::SeasonPassReward, SeasonPassRewardPaletteId)) {
        Log::Warning("[SeasonPassTrackCell] The reward of level {} was refused, so it stays to be claimed.", level);
        return;
    }
    // A failure here is only logged, since the item has already been granted. The effect and the
    // redraw still follow, and the redraw shows whatever the record now says.
    if (!(isPaid ? pass.ClaimPaidReward(level) : pass.ClaimFreeReward(level)))
        Log::Error("[SeasonPassTrackCell] Level {} was granted but could not be recorded as claimed.", level);
    PlayCollectEffectFrom(item, isPaid ? _paidItemCell : _freeItemCell);
    RefreshClaimState();
}

void SeasonPassTrackCell::OnBuyLevelClicked() {
    // The price is asked for anew instead of taken from the label, which dates from the last
    // refresh. Below 1 there is no level to sell.
    const int price = GameLogic::SeasonPass().GetNextLevelUnlockGemPrice();
    if (price < 1) return;
    if (!HasEnoughGems(price)) return InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Gem);
    ConfirmBuyLevelAsync(price).Forget();
}

}  // namespace qm
