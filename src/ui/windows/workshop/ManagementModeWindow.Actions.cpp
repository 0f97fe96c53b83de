/*
 * Carries out the taps of the management mode: previewing and starting an upgrade, finishing one
 * early for gems, the quick upgrade and demolishing. Spending gems, a quick upgrade and
 * demolishing first open a question, and the work is done by its confirm handler, which looks the
 * save up again before it calls the workshop logic. When no builder is free, an upgrade turns into
 * an offer to finish the soonest running one for gems and start the wanted one after it. The
 * demolish question is a window of its own, filled from a pending context that is written before
 * the window is pushed.
 */
#include <algorithm>

#include "core/ProcessState.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/savedata/HeldSave.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/render/image/Sprite.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/items/GameItemLogic.h"
#include "town/rules/workshops/MoleWorkshopLogic.h"
#include "town/workshop/MoleWorkshopSystem.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/prompts/InsufficientResourceShopPrompt.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/workshop/ManagementModeWindow.h"

namespace qm {
namespace {

// An upgrade already past its end is priced as zero seconds: with an end at 1000 and a clock at
// 1030 the difference of -30 becomes 0.
int ShortenPrice(const TownTilePlacementSaveRecord& placement, std::int64_t now) {
    return MoleWorkshopLogic::CalculateShortenCost(std::max<std::int64_t>(0, placement.UpgradeEndAt - now));
}

/// A question whose confirm button shows the gems it spends.
Task<Handle<ConfirmWindow>> OpenGemQuestionAsync(std::string description, int gems) {
    const auto dialog = co_await ConfirmWindow::TryOpenAsync(std::move(description));
    // The dialog can come back empty, and the callers test for that again before they subscribe to
    // it.
    if (dialog) dialog->SetConfirmButtonText(GameItemLogic::GetRichText(GameItem{GameItemType::Gem, gems}));
    co_return dialog;
}

/// Written just before the question is pushed, read as it shows.
ProcessState<ManagementModeDemolishWindow::PendingContext> PendingDemolish;

}  // namespace

void ManagementModeWindow::OnCloseButtonClicked() {
    switch (_viewState) {
        case ViewState::Unselected: PopIfTop().Forget(); return;
        // Steps back one level instead of closing: the object's page is redrawn without the
        // preview, which also swaps the confirm button for the upgrade button. ShowInfoPanel comes
        // last because SetViewState turns the panel on for an object's page even when there is no
        // level data to show.
        case ViewState::UpgradePreview: {
            const auto placement = FindSelected();
            if (!placement) return SetViewState(ViewState::Unselected);
            const bool hasRow = RefreshTileObjectView(*placement, false);
            SetViewState(ViewState::TileObject);
            return ShowInfoPanel(hasRow);
        }
        default: return OnGroundTapped();
    }
}

// Turns the object's page into a preview of the next level without touching the save. It writes
// over the parts that differ and leaves the rest as RefreshTileObjectView drew it, so it works
// only from the TileObject state.
void ManagementModeWindow::OnUpgradeButtonClicked() {
    if (_viewState != ViewState::TileObject) return;
    const auto placement = FindSelected();
    if (!placement) return;
    const int level = DisplayLevel(*placement);
    const int max = GameDataContainer::GetTileObjectMaxLevel(placement->TileObjectId);
    if (const TileObjectLevelData* row = MoleWorkshopLogic::GetLevelData(placement->TileObjectId, level))
        RefreshStatCells(*placement, *row, true);
    if (_levelProgressPreview) {
        _levelProgressPreview->Object().SetActive(true);
        // The bar shows the level to come: level 3 of 10 gives 4 / 10 = 0.4. A maximum below 1
        // gives an empty bar and avoids the division.
        _levelProgressPreview->SetValueWithoutNotify(
            max < 1 ? 0.0f : std::clamp(static_cast<float>(level + 1) / static_cast<float>(max), 0.0f, 1.0f));
    }
    SetActive(_upgradeButton, false);
    SetActive(_upgradeConfirmButton, true);
    if (_levelText) _levelText->SetText(Localize("UI/ManagementMode/UpgradeConfirm", {{"LEVEL", level + 1}}));
    // From here neither the ticking in Update nor a change of the save redraws the page, so the
    // preview stands until the player confirms, goes back or selects something else.
    SetViewState(ViewState::UpgradePreview);
}

void ManagementModeWindow::OnUpgradeConfirmButtonClicked() {
    if (_viewState != ViewState::UpgradePreview || !_selectedInstanceId) return;
    StartUpgradeOrOfferBuilder(*_selectedInstanceId);
}

// Returns true only when it has opened a shop prompt, so the caller must stop. Having exactly the
// cost is enough: for 500 coins, 499 prompts and 500 passes. False also covers missing level data
// and other kinds of cost, so it does not promise that StartUpgrade will succeed.
bool ManagementModeWindow::TryPromptInsufficientUpgradeCost(const PlayerSaveData& save, const Placement& placement) {
    const TileObjectLevelData* row = MoleWorkshopLogic::GetLevelData(placement.TileObjectId, DisplayLevel(placement));
    if (!row) return false;
    const GameItem& cost = row->UpgradeCost;
    if (cost.Type == GameItemType::Gem && save.Gem() < cost.Amount) {
        InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Gem);
        return true;
    }
    if (cost.Type == GameItemType::Coin && save.Coin() < cost.Amount) {
        InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Coin);
        return true;
    }
    return false;
}

void ManagementModeWindow::StartUpgradeOrOfferBuilder(const std::string& instanceId) {
    PlayerSaveData* save = FindCurrentSave();
    const auto placement = save ? FindPlacement(*save, instanceId) : nullptr;
    if (!placement) return;
    // The cost first: finishing another upgrade for gems would be wasted on one the player cannot pay for.
    if (TryPromptInsufficientUpgradeCost(*save, *placement)) return;
    // Builders are counted from the stored states, so an upgrade whose time has run out still
    // holds its builder until the workshop completes it.
    if (CountFreeBuilders(*save) < 1) {
        OpenBuildersBusyModalAsync(instanceId).Forget();
        return;
    }
    // The explicit refresh is what leaves the preview, because HandlePlayerDataChanged does not
    // redraw the page in that state.
    if (GameLogic::MoleWorkshop().StartUpgrade(*save, instanceId, MoleWorkshopSystem::NowEpochSeconds()) &&
        _selectedInstanceId == instanceId)
        RefreshSelectedView();
}

// Offers to finish the running upgrade with the nearest end for gems, then to start the target.
// With no such upgrade it ends without a question. The ids are taken by value, since the selection
// may change while the question is open.
Task<> ManagementModeWindow::OpenBuildersBusyModalAsync(std::string targetInstanceId) {
    const PlayerSaveData* save = FindCurrentSave();
    const auto soonest = save ? FindSoonestUpgrade(*save) : nullptr;
    if (!soonest) co_return;
    const int price = ShortenPrice(*soonest, MoleWorkshopSystem::NowEpochSeconds());
    // Copied before the await, so the handler looks the upgrade up by id later and holds no record
    // across the wait.
    const std::string soonestId = soonest->InstanceId;
    const auto dialog = co_await OpenGemQuestionAsync(
        Localize("UI/ManagementMode/BuildersBusyTitle") + "\n" + Localize("UI/ManagementMode/BuildersBusyMessage"),
        price);
    if (!dialog) co_return;
    dialog->OnConfirmClicked.Subscribe(this, [this, soonestId, targetInstanceId, price] {
        ShortenThenStartUpgradeAsync(soonestId, targetInstanceId, price).Forget();
    });
}

// Runs after the confirm: close the question, finish the soonest upgrade, then start the target
// with the builder that this frees. The question is closed before anything else, so a shop prompt
// opened on the way does not come up beneath it.
Task<> ManagementModeWindow::ShortenThenStartUpgradeAsync(std::string soonestInstanceId, std::string targetInstanceId,
                                                          int price) {
    // What the player confirmed was of this save: another that took its place meanwhile is not acted on.
    const HeldSave held = HeldSave::Current();
    co_await ConfirmWindow::PopIfTopAsync();
    PlayerSaveData* save = held.Find();
    if (!save) co_return;
    const std::int64_t now = MoleWorkshopSystem::NowEpochSeconds();
    MoleWorkshopLogic& workshop = GameLogic::MoleWorkshop();
    if (!workshop.ShortenUpgrade(*save, soonestInstanceId, now)) {
        // The workshop may have finished it meanwhile, which frees the builder all the same.
        if (CountFreeBuilders(*save) < 1) co_return HandleShortenFailure(price);
    }
    const auto target = FindPlacement(*save, targetInstanceId);
    // The cost is checked again because finishing the other upgrade may have used up what the
    // target needs. With 10 gems, a question of 6 leaves 4, and a target costing 5 gems then leads
    // to the shop instead of starting.
    if (target && !TryPromptInsufficientUpgradeCost(*save, *target))
        workshop.StartUpgrade(*save, targetInstanceId, now);
    // Started or not, the view shows what now stands.
    if (_selectedInstanceId) {
        RefreshSelectedView();
    } else {
        SetViewState(ViewState::Unselected);
    }
    // The builder count and the quick upgrade offer both depend on which upgrades run, so they are
    // renewed after either outcome above.
    RefreshBuilderStatus();
    RefreshQuickUpgrade();
}

// Compares the gems with the price shown on the question. Too few open the shop; otherwise the
// upgrade has probably changed in the meantime, and the view is redrawn to show how it stands now.
void ManagementModeWindow::HandleShortenFailure(int price) {
    const PlayerSaveData* save = FindCurrentSave();
    if (save && save->Gem() < price) return InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Gem);
    if (_selectedInstanceId) return RefreshSelectedView();
    SetViewState(ViewState::Unselected);
}

void ManagementModeWindow::OnImmCompleteButtonClicked() {
    if (_selectedInstanceId) OpenImmCompleteModalAsync(*_selectedInstanceId).Forget();
}

// The price is worked out once, as the question opens, and handed on with the id. The handler
// needs it only to explain a failure, as ShortenUpgrade is given the current time and not this
// price.
Task<> ManagementModeWindow::OpenImmCompleteModalAsync(std::string instanceId) {
    const PlayerSaveData* save = FindCurrentSave();
    const auto placement = save ? FindPlacement(*save, instanceId) : nullptr;
    if (!placement) co_return;
    const int price = ShortenPrice(*placement, MoleWorkshopSystem::NowEpochSeconds());
    const auto dialog = co_await OpenGemQuestionAsync(Localize("UI/ManagementMode/ImmCompleteMessage"), price);
    if (!dialog) co_return;
    dialog->OnConfirmClicked.Subscribe(this,
                                       [this, instanceId, price] { ShortenUpgradeAsync(instanceId, price).Forget(); });
}

// The save is noted before the question closes and looked up after it, so a confirm is dropped if
// another save has taken its place. With nothing selected any more there is no object's page to
// redraw.
Task<> ManagementModeWindow::ShortenUpgradeAsync(std::string instanceId, int price) {
    const HeldSave held = HeldSave::Current();
    co_await ConfirmWindow::PopIfTopAsync();
    PlayerSaveData* save = held.Find();
    if (!save) co_return;
    if (!GameLogic::MoleWorkshop().ShortenUpgrade(*save, instanceId, MoleWorkshopSystem::NowEpochSeconds()))
        co_return HandleShortenFailure(price);
    if (_selectedInstanceId) RefreshSelectedView();
}

void ManagementModeWindow::OnQuickUpgradeButtonClicked() {
    if (_quickUpgradeInstanceId) OpenQuickUpgradeModalAsync(*_quickUpgradeInstanceId).Forget();
}

// Asks before spending coins on the offered object. The offer may be out of date by the time of
// the tap, so the placement, its level data and the coins are all looked up afresh.
Task<> ManagementModeWindow::OpenQuickUpgradeModalAsync(std::string instanceId) {
    const PlayerSaveData* save = FindCurrentSave();
    const auto placement = save ? FindPlacement(*save, instanceId) : nullptr;
    const TileObjectLevelData* row =
        placement ? MoleWorkshopLogic::GetLevelData(placement->TileObjectId, DisplayLevel(*placement)) : nullptr;
    // Only coin upgrades are offered this way. An empty row also covers a missing save or
    // placement, which makes the use of both below valid.
    if (!row || row->UpgradeCost.Type != GameItemType::Coin) co_return;
    if (save->Coin() < row->UpgradeCost.Amount) co_return InsufficientResourceShopPrompt::OpenAsync(ShopCategory::Coin);
    const auto dialog = co_await ConfirmWindow::TryOpenAsync(Localize(
        "UI/ManagementMode/QuickUpgradeConfirm", {{"TILEOBJECT", ResolveTileObjectName(placement->TileObjectId)},
                                                  {"COST", GameItemLogic::GetRichText(row->UpgradeCost)}}));
    if (!dialog) co_return;
    dialog->OnConfirmClicked.Subscribe(this, [this, instanceId] { ExecuteQuickUpgradeAsync(instanceId).Forget(); });
}

// Checks the cost and the builders again, because either may have changed while the question was
// open. With no builder left it goes on to the builders question for the same object.
Task<> ManagementModeWindow::ExecuteQuickUpgradeAsync(std::string instanceId) {
    const HeldSave held = HeldSave::Current();
    co_await ConfirmWindow::PopIfTopAsync();
    PlayerSaveData* save = held.Find();
    const auto placement = save ? FindPlacement(*save, instanceId) : nullptr;
    if (!placement || TryPromptInsufficientUpgradeCost(*save, *placement)) co_return;
    if (CountFreeBuilders(*save) < 1) co_return co_await OpenBuildersBusyModalAsync(instanceId);
    GameLogic::MoleWorkshop().StartUpgrade(*save, instanceId, MoleWorkshopSystem::NowEpochSeconds());
    // Forgetting the offer lets the refresh below choose among all the cheapest objects instead of
    // holding on to the one just confirmed.
    _quickUpgradeInstanceId.reset();
    RefreshUpgradingList();
    RefreshBuilderStatus();
    RefreshQuickUpgrade();
}

void ManagementModeWindow::OnDemolishButtonClicked() {
    if (_selectedInstanceId) OpenDemolishWindowAsync(*_selectedInstanceId).Forget();
}

Task<> ManagementModeWindow::OpenDemolishWindowAsync(std::string instanceId) {
    const PlayerSaveData* save = FindCurrentSave();
    const auto placement = save ? FindPlacement(*save, instanceId) : nullptr;
    if (!placement || !UIManager::HasInstance()) co_return;
    // Must come before the push, because the window reads this context in OnShow.
    ManagementModeDemolishWindow::PrepareOpen(ResolveLevelIconPath(placement->TileObjectId, DisplayLevel(*placement)),
                                              ResolveTileObjectName(placement->TileObjectId), DisplayLevel(*placement));
    const auto dialog =
        co_await UIManager::Instance()->Push<ManagementModeDemolishWindow>(WindowIds::ManagementModeDemolish);
    if (!dialog) co_return;
    // The save is looked up when the player confirms, and the selection is cleared only if the
    // demolition went through. A refusal leaves the page as it was.
    dialog->OnConfirmClicked.Subscribe(this, [this, instanceId] {
        PlayerSaveData* current = FindCurrentSave();
        if (!current || !GameLogic::MoleWorkshop().Demolish(*current, instanceId)) return;
        ClearSelectionAndZoomOut();
        SetViewState(ViewState::Unselected);
    });
}

// The demolish question.

void ManagementModeDemolishWindow::PrepareOpen(std::string iconPath, std::string tileObjectName, int level) {
    *PendingDemolish = {std::move(iconPath), std::move(tileObjectName), level};
}

void ManagementModeDemolishWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_tileObjectIcon", _tileObjectIcon);
    fields.Optional("_messageText", _messageText);
    fields.Optional("_cancelButton", _cancelButton);
    fields.Optional("_dimCancelButton", _dimCancelButton);
    fields.Optional("_confirmButton", _confirmButton);
}

void ManagementModeDemolishWindow::OnInitialize() {
    for (const auto& cancel : {_cancelButton, _dimCancelButton})
        if (cancel) cancel->OnClick.Subscribe(this, &ManagementModeDemolishWindow::Cancel);
    if (_confirmButton) _confirmButton->OnClick.Subscribe(this, &ManagementModeDemolishWindow::Confirm);
}

void ManagementModeDemolishWindow::OnShow() {
    const PendingContext& context = *PendingDemolish;
    ShowSprite(_tileObjectIcon, Sprite::Load(context.IconPath));
    if (_messageText) {
        _messageText->SetText(Localize("UI/ManagementMode/DemolishConfirm",
                                       {{"LEVEL", context.Level}, {"NAME", context.TileObjectName}}));
    }
}

// Drops the subscribers with each closing, so a window shown again does not demolish the object of
// an earlier question.
void ManagementModeDemolishWindow::OnHide() {
    OnConfirmClicked.Clear();
}

void ManagementModeDemolishWindow::Cancel() {
    PopIfTop().Forget();
}

// Raises the event before popping, since hiding the window clears the subscribers.
void ManagementModeDemolishWindow::Confirm() {
    OnConfirmClicked.Raise();
    PopIfTop().Forget();
}

}  // namespace qm
