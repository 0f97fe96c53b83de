/*
 * Fills one window for either looking at an item or buying it, with `_offer` being set or empty as
 * the switch between the two. Both openers push the window first and then go through Setup, which
 * stores the item and palette selection before it refreshes texts, picture and palette chips.
 * Icons are bound directly, while live items wait for the scene loader, whose OnReady leads to
 * DispatchToController and the stage for the item's type. Buying runs through the offer's
 * callbacks, and OnHide drops the offer, the selection and the stage.
 */
#include "ui/windows/shop/preview/PreviewWindow.h"

#include "core/Log.h"
#include "core/ScopeGuard.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/events/LiveOpsEventData.h"
#include "data/gamedata/rows/CatSkinData.h"
#include "data/gamedata/rows/TileObjectColorData.h"
#include "data/types/PaintColorRef.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/controls/Button.h"
#include "engine/render/image/Texture.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "events/pinball/SummerPinballEventLogic.h"
#include "events/spooky/SpookyCatTownEventLogic.h"
#include "logic/GameLogic.h"
#include "logic/items/AcquisitionPathLogic.h"
#include "logic/items/GameItemLogic.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"
#include "ui/cells/AcquisitionPathView.h"
#include "ui/cells/GameItemVisual.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/palette/PaletteSelectorView.h"
#include "ui/preview/CatPreviewController.h"
#include "ui/preview/CatSkinPreviewController.h"
#include "ui/preview/TileObjectPreviewController.h"
#include "ui/stack/UIManager.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/ShopDisplayUtil.h"
#include "ui/widgets/text/TMPSpriteTagResolver.h"
#include "ui/windows/shop/Wares.h"
#include "ui/windows/shop/preview/BuyCompleteWindow.h"
#include "ui/windows/shop/preview/PreviewSceneLoader.h"

namespace qm {

QM_COMPONENT(PreviewWindow);

namespace {

using enum GameItemType;

constexpr std::string_view LogTag = "PreviewWindow";
constexpr const char* UndiscoveredCatName = "???";

bool IsPurseCurrency(GameItemType type) {
    return type == Coin || type == Gem || type == PeddlerCoin;
}

// Season tokens are counted per event, so a token price carries the event's index in `Index`. An
// event with no branch here logs an error and counts as a balance of 0, which makes any positive
// price look too high.
int SeasonTokenBalance(int eventIndex) {
    if (eventIndex == LiveOpsEventIds::SummerPinball) return GameLogic::SummerPinball().GetSeasonToken();
    if (eventIndex == LiveOpsEventIds::SpookyCatTown) return GameLogic::SpookyCatTown().GetSeasonToken();
    Log::Error("[PreviewWindow] 이벤트 {}의 시즌 재화 저장소가 배선되지 않았다.", eventIndex);
    return 0;
}

// Decides just the colour of the price and does not block the button. Having exactly the price is
// enough for tokens: a balance of 30 covers 30. A type that is neither purse currency nor season
// token counts as affordable.
bool HasEnoughCurrency(const GameItem& price) {
    if (price.Type == LiveOpsSeasonToken) return SeasonTokenBalance(price.Index) >= price.Amount;
    return !IsPurseCurrency(price.Type) || Wares::CanAfford(price);
}

std::string ResolvePurchaseButtonText(const GameItem& price) {
    // Tested before the type, so a free offer never reaches the unsupported type error below.
    if (price.Amount <= 0) return ShopDisplayUtil::FormatPrice(price);
    if (IsPurseCurrency(price.Type)) return fmt::format("{} {}", GameItemLogic::GetRichText(price.Type), price.Amount);
    if (price.Type == LiveOpsSeasonToken) {
        const LiveOpsEventData* event = GameDataContainer::LiveOpsEventsByIndex().Find(price.Index);
        // With no event row or no sprite tag the icon is empty, and the token's display name
        // stands before the amount instead.
        const auto icon = event ? TMPSpriteTagResolver::GetTagFromResourcePathOrEmpty(event->SeasonTokenIconPath) : "";
        return fmt::format("{} {}", icon.empty() ? price.GetDisplayName() : icon, price.Amount);
    }
    Log::Error("[PreviewWindow] Unsupported purchase price type. Type={}", EnumName(price.Type));
    return std::to_string(price.Amount);
}

// Builds the localization key for the description. A play action or buff has a text for each
// index, so buff 3 gives "UI/Buff/3/Desc", while costumes share one text per slot type. A costume
// without a data row is logged and falls through to the general key for its item type.
std::string DescriptionTermOf(const GameItem& item) {
    if (item.Type == CatPlayAction) return fmt::format("UI/Preview/Description/Item/CatPlayAction/{}", item.Index);
    if (item.Type == Buff) return fmt::format("UI/Buff/{}/Desc", item.Index);
    if (item.Type == CatSkin) {
        if (const CatSkinData* skin = GameDataContainer::CatSkinsByIndex().Find(item.Index))
            return fmt::format("UI/Preview/Description/Item/CatSkin/{}", EnumName(skin->SlotType));
        Log::Error("[PreviewWindow] Missing CatSkinData for index: {}", item.Index);
    }
    return fmt::format("GameItem/{}/Desc", EnumName(item.Type));
}

/// Whether the player goes on to place or wear it.
bool IsUsedElsewhere(GameItemType type) {
    return type == TileObject || type == CatSkin || type == ProfileFrame || type == ProfileNicknameTheme;
}

// Gives null when there is no UIManager. Both openers then skip their setup and hand the null to
// the caller.
Task<Handle<PreviewWindow>> PushAsync() {
    if (!UIManager::HasInstance()) co_return nullptr;
    co_return co_await UIManager::Instance()->Push<PreviewWindow>(WindowIds::Preview);
}

}  // namespace

Task<Handle<PreviewWindow>> PreviewWindow::OpenJustPreviewAsync(GameItem previewGameItem, bool showsCatIdentity,
                                                                PaletteSelectionRef paletteSelection, int paletteId) {
    const auto window = co_await PushAsync();
    if (window) window->SetupJustPreview(previewGameItem, showsCatIdentity, std::move(paletteSelection), paletteId);
    co_return window;
}

Task<Handle<PreviewWindow>> PreviewWindow::OpenPurchasePreviewAsync(PurchaseOffer offer) {
    // The shop's guide has led here; left up, it would lie over the card's title.
    SystemMessageWindow::DismissAsync().Forget();
    const auto window = co_await PushAsync();
    if (window) window->SetupPurchasePreview(std::move(offer));
    co_return window;
}

// Must agree with the branches of DispatchToController: a type added here alone would load the
// scene and hide the icon, but no stage would ever draw it.
bool PreviewWindow::IsDrawnLive(GameItemType type) {
    return type == TileObject || type == Cat || type == CatSkin;
}

void PreviewWindow::SetupJustPreview(const GameItem& previewGameItem, bool showsCatIdentity,
                                     PaletteSelectionRef paletteSelection, int paletteId) {
    // Settled before Setup, which reads the offer for the texts, the acquisition path and the
    // stage.
    _offer.reset();
    _showsCatIdentity = showsCatIdentity;
    Setup(previewGameItem, std::move(paletteSelection), paletteId);
}

void PreviewWindow::SetupPurchasePreview(PurchaseOffer offer) {
    _offer = std::move(offer);
    _showsCatIdentity = true;
    // No shared selection is passed, so Setup makes one from the offer's palette, and a palette
    // picked here stays within this window.
    Setup(_offer->Item, nullptr, _offer->PaletteId);
}

void PreviewWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_titleObject", _titleObject);
    fields.Required("_titleText", _titleText);
    fields.Required("_targetNameText", _targetNameText);
    fields.Required("_descriptionText", _descriptionText);
    fields.Required("_counterText", _counterText);
    fields.Required("_previewContentButton", _previewContentButton);
    fields.Required("_closeButton", _closeButton);
    fields.Required("_closeButton2", _closeButton2);
    fields.Required("_closeButtonText", _closeButtonText);
    fields.Required("_purchaseButton", _purchaseButton);
    fields.Required("_purchaseButtonText", _purchaseButtonText);
    fields.Required("_itemVisual", _itemVisual);
    fields.Required("_previewRawImage", _previewRawImage);
    fields.Required("_acquisitionPathView", _acquisitionPathView);
    fields.Required("_paletteSelector", _paletteSelector);
    fields.Required("_sceneLoader", _sceneLoader);
}

void PreviewWindow::OnInitialize() {
    // Read before RefreshTexts can recolour the label; taken later, it might be the red of a price
    // the player can't pay.
    _defaultPurchaseButtonTextColor = _purchaseButtonText->Color();
    for (const auto& button : {_closeButton, _closeButton2})
        button->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    _purchaseButton->OnClick.Subscribe(this, [this] { PurchaseAsync().Forget(); });
    _previewContentButton->OnClick.Subscribe(this, [this] {
        // The cast gives nothing for objects and costumes, or while no stage is up, so a tap on
        // the picture then has no effect.
        if (const auto cat = _stage.As<CatPreviewController>()) cat->PlayRandomReaction();
    });
    _paletteSelector->OnPaletteSelected.Subscribe(this, &PreviewWindow::HandlePaletteSelected);
    _sceneLoader->OnReady.Subscribe(this, &PreviewWindow::DispatchToController);
}

void PreviewWindow::OnHide() {
    _offer.reset();
    _isPurchaseProcessing = false;
    _paletteSelection = nullptr;
    _itemVisual->Clear();
    _acquisitionPathView->Clear();
    _paletteSelector->Clear();
    // The stage lives in the loader's scene, so it is cleaned up and let go before Release may
    // unload that scene.
    LeaveStage();
    _sceneLoader->Release();
}

// The item and selection must be stored before RefreshVisuals, because a scene that is already
// loaded calls DispatchToController at once, and that reads both.
void PreviewWindow::Setup(const GameItem& item, PaletteSelectionRef paletteSelection, int paletteId) {
    _previewGameItem = item;
    // True only if the caller gave neither a selection nor a palette. With no selection, palette 0
    // leaves a single choice, while palette 3 starts from 3 and still offers the others.
    _offersOnlySelectedPalette = !paletteSelection && paletteId == 0;
    // A selection from the caller is used as it is, not copied, so colours picked here reach
    // whoever else holds it.
    _paletteSelection =
        paletteSelection ? paletteSelection : TileObjectPaletteSelection::ForSingleTileObject(paletteId);
    RefreshTexts();
    RefreshVisuals();
    RefreshPaletteSelector();
    // How to obtain the item is told only to a player who is looking; with an offer, the purchase
    // button takes that role.
    if (!_offer && AcquisitionPathLogic::SupportsAcquisitionPath(item.Type)) {
        _acquisitionPathView->Bind(item.Type, item.Index);
    } else {
        _acquisitionPathView->Clear();
    }
}

// Runs on every focus as well as in Setup, so the price and its colour catch up with what changed
// while another window was on top.
void PreviewWindow::RefreshTexts() {
    _titleObject->SetActive(_offer.has_value());
    _titleText->SetText(_offer ? Localize("UI/Preview/Title/Purchase") : Localize("UI/Preview/Title/JustPreview"));
    _targetNameText->SetText(Name());
    _descriptionText->SetText(Description());
    _counterText->SetText(_previewGameItem.Type == Feed ? Wares::FormatHappinessGain(_previewGameItem.Index) : "");
    // Only feeds have a counter text; for other types it is empty and the label is hidden.
    SetActive(_counterText, !_counterText->Text().empty());
    _closeButtonText->SetText(_offer ? Localize("UI/Common/Cancel") : Localize("UI/Common/Confirm"));

    SetActive(_purchaseButton, _offer.has_value());
    if (!_offer) return;
    const GameItem price = _offer->Price();
    _purchaseButtonText->SetText(ResolvePurchaseButtonText(price));
    _purchaseButtonText->SetColor(HasEnoughCurrency(price) ? _defaultPurchaseButtonTextColor
                                                           : PurchaseButtonInsufficientTextColor);
}

std::string PreviewWindow::Name() const {
    if (_previewGameItem.Type == Cat && !_showsCatIdentity) return UndiscoveredCatName;
    const std::string name = _previewGameItem.GetDisplayName();
    // The amount comes from the offer, so a feed that is merely looked at, or an offer with a
    // RewardAmount of 0, shows its plain name.
    const bool showsQuantity = _previewGameItem.Type == Feed && _offer && _offer->RewardAmount > 0;
    return showsQuantity ? Wares::WithQuantity(name, _offer->RewardAmount) : name;
}

std::string PreviewWindow::Description() const {
    if (_previewGameItem.Type == Cat && !_showsCatIdentity) return Localize("UI/CodexBook/UndiscoveredFriend");
    return LocalizeRequired(LogTag, DescriptionTermOf(_previewGameItem));
}

// Puts away the last item's stage, icon and texture first, so that none of them shows while the
// scene loads. The request has to come last: it may set the new texture at once, and clearing
// after it would blank the picture.
void PreviewWindow::RefreshVisuals() {
    const bool isLive = IsDrawnLive(_previewGameItem.Type);
    LeaveStage();
    _itemVisual->Clear();
    _previewRawImage->SetTexture(nullptr);
    SetActive(_previewRawImage, isLive);
    SetActive(_itemVisual, !isLive);
    if (isLive) {
        _sceneLoader->Request();
    } else {
        _itemVisual->Bind(_previewGameItem);
    }
}

template <class Controller>
Handle<Controller> PreviewWindow::TakeStage(Scene& scene) {
    // Inactive controllers are included because LeaveStage switches a stage off when it is done,
    // and a search of active ones would miss it the next time.
    const auto controllers = scene.FindComponents<Controller>(Inactive::Include);
    if (controllers.empty()) {
        Log::Warning("[PreviewWindow] The Preview scene has no controller for {}.", EnumName(_previewGameItem.Type));
        return nullptr;
    }
    _stage = controllers.front();
    SetActive(_stage, true);
    _previewRawImage->SetTexture(_stage->Texture());
    return controllers.front();
}

// May run well after the request, so it goes by the item held now, not the one that was requested.
// If the item has since become an icon, no branch matches and no stage is taken.
void PreviewWindow::DispatchToController(Scene& scene) {
    const int index = _previewGameItem.Index;
    if (_previewGameItem.Type == TileObject) {
        if (const auto stage = TakeStage<TileObjectPreviewController>(scene))
            stage->Setup(index, true, _paletteSelection->GetPalette(index));
    } else if (_previewGameItem.Type == CatSkin) {
        // A negative cat id is raised to 0, which stands for any cat, as does looking without an
        // offer.
        if (const auto stage = TakeStage<CatSkinPreviewController>(scene))
            stage->Setup(index, _offer ? std::max(_offer->PreviewCatId, 0) : 0);
    } else if (_previewGameItem.Type == Cat) {
        if (const auto stage = TakeStage<CatPreviewController>(scene)) stage->Setup(index, _showsCatIdentity);
    }
}

// Cleans up while the handle is still held, then empties `_stage` as it switches the object off,
// so Stage() reports none from here on.
void PreviewWindow::LeaveStage() {
    if (_stage) _stage->Cleanup();
    SetActive(std::exchange(_stage, nullptr), false);
}

void PreviewWindow::RefreshPaletteSelector() {
    if (_previewGameItem.Type != TileObject) return _paletteSelector->Clear();
    const int selected = _paletteSelection->GetPalette(_previewGameItem.Index);
    auto options = GameLogic::PaintWorkshop().GetTileObjectPaletteOptions(_previewGameItem.Index);
    // With palette 0 selected and options 0, 1 and 2, only 0 is left.
    if (_offersOnlySelectedPalette)
        std::erase_if(options, [selected](const PaletteOption& option) { return option.PaletteIndex != selected; });
    // Elsewhere the washed-out palette's chip is blank, but a card that sells it shows the colour that comes.
    for (PaletteOption& option : options) {
        const auto* palette = GameDataContainer::GetTileObjectPalette(_previewGameItem.Index, option.PaletteIndex);
        // Needs both the grayscale index and a palette row; other options keep the colour the
        // workshop gave them.
        if (option.PaletteIndex == PaintPaletteIds::Grayscale && palette)
            option.RepresentativeColor = palette->ChipColorOfItsOwn();
    }
    // A single chip would be a ticked colour with nothing to choose from: the picture already wears it.
    _paletteSelector->Bind(options, selected, true);
}

void PreviewWindow::HandlePaletteSelected(int paletteIndex) {
    if (!_paletteSelection) return;
    // Written before the stage is looked up, so a colour picked while the scene is still loading
    // is kept and used by DispatchToController later.
    _paletteSelection->SetTileObjectPalette(_previewGameItem.Index, paletteIndex);
    const auto stage = _stage.As<TileObjectPreviewController>();
    if (!stage) return;
    const auto palette = GameLogic::PaintWorkshop().ResolvePalette(_previewGameItem.Index, paletteIndex);
    // Recolours the running stage without setting it up again. A palette that can't be resolved
    // leaves the colours as they were.
    if (palette.IsResolved()) stage->SetPalette(palette.Colors, palette.SlotCount);
}

Task<> PreviewWindow::PurchaseAsync() {
    // The exchange raises the flag and tells whether it was up already, so a second tap during a
    // purchase ends here. Without an offer the flag is not touched.
    if (!_offer || std::exchange(_isPurchaseProcessing, true)) co_return;
    // Lowers the flag on each way out, including a refused purchase, and only after the awaited
    // windows are done.
    const ScopeGuard ended([this] { _isPurchaseProcessing = false; });
    // A copy, since the seller may close this window.
    const PurchaseOffer offer = *_offer;
    // A purchase that did not go through leaves the window open for another try.
    if (!offer.Purchase()) co_return;

    // This window stays open under the completion window, which closes it together with the shop
    // if the player goes on to use the item.
    if (IsUsedElsewhere(offer.Item.Type)) {
        co_await BuyCompleteWindow::OpenAsync(offer.Item);
        co_return;
    }
    // Only coins and gems fly to the counter from here, and not if the seller already plays that
    // effect, or it would be seen twice.
    const bool isCurrency = offer.Item.Type == Coin || offer.Item.Type == Gem;
    if (isCurrency && !offer.HandlerPlaysOwnCollectEffect && CollectEffectManager::HasInstance())
        CollectEffectManager::Instance()->PlayCollectEffect(offer.Item);
    co_await PopIfTop();
}

}  // namespace qm
