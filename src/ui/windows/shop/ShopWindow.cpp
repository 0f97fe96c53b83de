/*
 * Fills the shop's sections from the product tables and the save each time the window shows, then
 * keeps the cells, the costume lock and the lit tab in step with save changes. OnInitialize wires
 * the buttons and gathers the cells already placed in the window. OnShow builds, refreshes,
 * subscribes and takes over scroll requests, which OnPostShow applies, and OnHide undoes all that.
 * Tabs scroll to a section's header instead of switching pages, and a section's list and header
 * are switched on or off by what it has to sell.
 */
#include "ui/windows/shop/ShopWindow.h"

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatSkinData.h"
#include "data/gamedata/rows/FeatureUnlockData.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "data/savedata/SaveDataController.h"
#include "data/savedata/SaveDataNotifier.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "town/rules/care/FeedLogic.h"
#include "ui/text/FeatureUnlockGuideText.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/shop/PeddlerShopSection.h"
#include "ui/windows/shop/ShopCell.h"
#include "ui/windows/shop/ShopTab.h"
#include "ui/windows/shop/Wares.h"

namespace qm {

QM_COMPONENT(ShopWindow);

namespace {

constexpr Seconds MessageDuration = 3;

/// The level whose clearing opens the costumes, if it is a level that does.
std::optional<int> CatSkinUnlockLevel() {
    const FeatureUnlockData* unlock = GameDataContainer::FeatureUnlocksByFeature().Find(FeatureType::CatSkin);
    // Only a level condition can be told as a level. A missing row or another kind of condition
    // gives none, and the tab lock then shows an empty text.
    if (!unlock || unlock->ConditionType != FeatureUnlockConditionType::LevelReached) return std::nullopt;
    return FeatureUnlockGuideText::ResolveRequiredClearLevel(*unlock);
}

// Turns a costume product into the position of its section. The slot's enum value is used directly
// as an index, so the category and header lists must keep the enum's order. Products that are not
// costumes are passed over silently; a costume without a row is logged and left out of the shop.
std::optional<size_t> SlotIndexOf(const ShopProductData& product) {
    if (product.RewardType != GameItemType::CatSkin || product.RewardIndex <= 0) return std::nullopt;
    if (const CatSkinData* skin = GameDataContainer::CatSkinsByIndex().Find(product.RewardIndex))
        return static_cast<size_t>(skin->SlotType);
    Log::Warning("[ShopWindow] CatSkinData not found for ShopProduct {} (RewardIndex={}).", product.Index,
                 product.RewardIndex);
    return std::nullopt;
}

// No lesson gives an empty string, which ShowToast drops, so OnShow can pass the result on
// untested.
std::string TutorialGuideMessage() {
    using namespace GameConstants;
    switch (Wares::GuidedTutorialIndex()) {
        case TutorialInstallFacilityIndex: return Localize("UI/Tutorial/InstallFacilityMessage");
        case TutorialBuyCostumeIndex: return Localize("UI/Tutorial/BuyCostumeMessage");
        case TutorialPeddlerBuyIndex: return Localize("UI/Tutorial/PeddlerBuyMessage");
        default: return {};
    }
}

void SetAllActive(std::initializer_list<ObjectRef> objects, bool active) {
    for (const ObjectRef& object : objects) SetActive(object, active);
}

}  // namespace

void ShopWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_peddlerCategoryTransform", _peddlerCategoryTransform);
    fields.Required("_peddlerHeaderTransform", _peddlerHeaderTransform);
    fields.Required("_peddlerSection", _peddlerSection);
    fields.Required("_tileObjectCategoryTransform", _tileObjectCategoryTransform);
    fields.Required("_tileObjectHeaderTransform", _tileObjectHeaderTransform);
    fields.Required("_catSkinSlotCategoryTransforms", _catSkinSlotCategoryTransforms);
    fields.Required("_catSkinSlotHeaderTransforms", _catSkinSlotHeaderTransforms);
    fields.Required("_feedCategoryTransform", _feedCategoryTransform);
    fields.Required("_feedHeaderTransform", _feedHeaderTransform);
    fields.Required("_scrollRect", _scrollRect);
    fields.Required("_peddlerTabButton", _peddlerTabButton);
    fields.Required("_facilityTabButton", _facilityTabButton);
    fields.Required("_catSkinTabButton", _catSkinTabButton);
    fields.Required("_feedTabButton", _feedTabButton);
    fields.Required("_catSkinTabLockedObject", _catSkinTabLockedObject);
    fields.Required("_catSkinUnlockAvailableText", _catSkinUnlockAvailableText);
    fields.Required("_closeButton", _closeButton);
    fields.Value("_scrollHeaderPivotOffset", _scrollHeaderPivotOffset);
    fields.Value("_scrollProductPivotOffset", _scrollProductPivotOffset);
}

void ShopWindow::OnInitialize() {
    using enum ShopTabType;
    _closeButton->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    _peddlerTabButton->OnClick().Subscribe(this, [this] { ScrollToHeader(_peddlerHeaderTransform, Peddler, true); });
    _facilityTabButton->OnClick().Subscribe(this,
                                            [this] { ScrollToHeader(_tileObjectHeaderTransform, Facility, true); });
    _feedTabButton->OnClick().Subscribe(this, [this] { ScrollToHeader(_feedHeaderTransform, Feed, true); });
    // The costume tab may be locked, so it goes through TryFocusCatSkinSlot, which checks the lock
    // and picks the header itself when no slot is given.
    _catSkinTabButton->OnClick().Subscribe(this, [this] { TryFocusCatSkinSlot(std::nullopt, true); });
    _scrollRect->OnValueChanged.Subscribe(this, [this](Vec2) { RefreshSelectedTab(); });
    // Inactive cells must be included: SetUpPredefinedCells switches cells off and may switch them
    // on again at a later show, but this list is filled only here.
    _predefinedShopCells = Object().GetComponentsInChildren<PredefinedShopCell>(Inactive::Include);
}

// The shop lesson is tried for completion first, so that the toast at the end follows the updated
// progress. The sections are built before the lit tab is refreshed, because their visibility
// decides what there is to scroll through.
void ShopWindow::OnShow() {
    GameLogic::TutorialProgress().TryCompleteShopTutorial();
    BuildShopSections();
    RefreshCatSkinTabLock();
    RefreshSelectedTab();
    if (auto* notifier = SaveDataController::Notifier())
        notifier->OnChanged.Subscribe(this, [this](PlayerSaveData&) { HandlePlayerDataChanged(); });
    Wares::ShowToast(TutorialGuideMessage(), MessageDuration);
    TakeFocusRequestsOnShow();
}

void ShopWindow::OnPostShow() {
    if (IsVisible()) ApplyPendingFocus();
}

void ShopWindow::OnHide() {
    StopScrollAnimation();
    // Pairs with the subscription in OnShow. Without it a hidden window would go on refreshing
    // cells whose icons have just been released.
    if (auto* notifier = SaveDataController::Notifier()) notifier->OnChanged.Unsubscribe(this);
    _shopCells.ReleaseIcons();
    for (const auto& cell : _predefinedShopCells) cell->ReleaseIcon();
    _catSkinPreviewTargetCatId = 0;
    ClearPendingCatSkinOverlayOpen();
    ClearPendingFeedCategoryOpen();
    ClearPendingPeddlerCategoryOpen();
    ClearPendingProductFocus();
}

// Old cells are dropped first, so a repeated show does not double them. Without products it stops
// there and leaves the sections as they were.
void ShopWindow::BuildShopSections() {
    _shopCells.Clear();
    if (!_shopCells.HasProducts()) return;

    const bool hasPeddler = IsUnlocked(FeatureType::Peddler);
    if (hasPeddler) _peddlerSection->Bind();
    SetAllActive({_peddlerCategoryTransform, _peddlerHeaderTransform, _peddlerTabButton}, hasPeddler);

    const int tileObjectCount = _shopCells.AddAll(ShopCategory::TileObject, _tileObjectCategoryTransform);
    // SetUpPredefinedCells must run even when the shelf already has cells, so its count is added
    // and not placed behind a short-circuiting test. With 0 shelf cells and 2 predefined ones the
    // header still shows.
    SetActive(_tileObjectHeaderTransform, tileObjectCount + SetUpPredefinedCells() > 0);

    const PlayerSaveData* save = FindCurrentSave();
    // Adding the cells is the last part of the test, so without a save or an unlocked feeding
    // station none are made, and the list, header and tab hide together.
    const bool hasFeed = save && FeedLogic::IsFeedingStationUnlocked(*save) &&
                         _shopCells.AddAll(ShopCategory::Feed, _feedCategoryTransform) > 0;
    SetAllActive({_feedCategoryTransform, _feedHeaderTransform, _feedTabButton}, hasFeed);

    BuildCatSkinSections();
}

// Counts the cells added per slot and shows a slot only if it got one. With counts of 2, 0 and 1,
// the middle list and its header hide. While costumes are locked the counts stay 0, so every slot
// hides.
void ShopWindow::BuildCatSkinSections() {
    std::vector<int> counts(_catSkinSlotCategoryTransforms.size());
    if (IsUnlocked(FeatureType::CatSkin)) {
        for (const ShopProductData* product : ShopShelves::ProductsOf(ShopCategory::CatSkin)) {
            if (const auto slot = SlotIndexOf(*product))
                counts.at(*slot) += _shopCells.TryAdd(*product, _catSkinSlotCategoryTransforms.at(*slot));
        }
    }
    for (size_t slot = 0; slot < counts.size(); ++slot)
        SetAllActive({_catSkinSlotCategoryTransforms[slot], _catSkinSlotHeaderTransforms.at(slot)}, counts[slot] > 0);
}

// Returns how many cells match a facility product, including those hidden as sold out: two matches
// with one hidden still give 2. An unknown index is logged and its cell hidden; a product of
// another category hides its cell without a log.
int ShopWindow::SetUpPredefinedCells() {
    int count = 0;
    for (const auto& cell : _predefinedShopCells) {
        const ShopProductData* product = GameDataContainer::ShopProductsByIndex().Find(cell->ShopIndex());
        if (!product)
            Log::Warning("[ShopWindow] PredefinedShopCell ShopIndex={} has no matching ShopProductData.",
                         cell->ShopIndex());
        const bool isFacility = product && product->Category == ShopCategory::TileObject;
        if (isFacility) cell->Setup(*product);
        SetActive(cell, isFacility && !cell->ShouldHideWhenSoldOut());
        count += isFacility;
    }
    return count;
}

// Updates cells in place. Which lists and headers show is settled in BuildShopSections, at the
// next show.
void ShopWindow::HandlePlayerDataChanged() {
    _shopCells.Refresh();
    for (const auto& cell : _predefinedShopCells) ShopShelves::Refresh(*cell);
    RefreshCatSkinTabLock();
    RefreshSelectedTab();
    _peddlerSection->RefreshCells();
}

void ShopWindow::RefreshCatSkinTabLock() {
    const bool isLocked = !IsUnlocked(FeatureType::CatSkin);
    const auto level = isLocked ? CatSkinUnlockLevel() : std::nullopt;
    SetAllActive({_catSkinTabLockedObject, _catSkinUnlockAvailableText}, isLocked);
    _catSkinUnlockAvailableText->SetText(level ? FeatureUnlockGuideText::FormatLevelText(*level) : "");
}

bool ShopWindow::TryFocusCatSkinSlot(std::optional<CatSkinSlotType> slotType, bool animate) {
    if (!IsUnlocked(FeatureType::CatSkin)) {
        const int level = CatSkinUnlockLevel().value_or(1);
        Wares::ShowToast(Localize("UI/Shop/CatSkinUnlockRequired", {{"VALUE", level}}), MessageDuration);
        return false;
    }
    Handle<UIRect> header = slotType ? _catSkinSlotHeaderTransforms.at(static_cast<size_t>(*slotType)) : nullptr;
    // A slot without cells has its header switched off, so it is no target to scroll to; the first
    // costume header takes its place. A call without a slot ends up here too.
    if (!header || !header->Object().IsActiveSelf()) header = FirstCatSkinHeader();
    return ScrollToHeader(header, ShopTabType::CatSkin, animate);
}

}  // namespace qm
