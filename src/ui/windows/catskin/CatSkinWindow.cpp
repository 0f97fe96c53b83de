/*
 * Lets the player dress the selected cat, slot by slot, from the costumes they own. The active
 * tab, the selected costume and the cat from the base window decide what is drawn, and Refresh
 * rebuilds the slots, tabs, costume cells, shop button and tutorial arrow from them. Handlers
 * therefore change that state first and call Refresh afterwards. A costume tap goes through
 * CatSkinLogic, then updates the preview, redraws and tells listeners through a process-wide
 * event. The preview is drawn apart from Refresh, so a change in what the cat wears needs
 * ApplyPreview as well.
 */
#include "ui/windows/catskin/CatSkinWindow.h"

#include <algorithm>
#include <utility>

#include "core/Log.h"
#include "core/ProcessState.h"
#include "core/Random.h"
#include "core/ScopeGuard.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatSkinData.h"
#include "data/gamedata/rows/ShopProductData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "logic/GameLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "ui/cats/CatSkinSprites.h"
#include "ui/cats/UICatSpine.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/indicators/TutorialArrowIndicator.h"
#include "ui/windows/catskin/CatSkinCells.h"
#include "ui/windows/shop/ShopShelves.h"
#include "ui/windows/shop/ShopWindow.h"

namespace qm {

QM_COMPONENT(CatSkinWindow);

namespace {

ProcessState<Event<const std::string&>> EquippedSkinsChanged;

CatSkinLogic& Wardrobe() {
    return GameLogic::CatSkin();
}

// Does nothing for an empty message or without a UIManager. The message is not awaited, so callers
// go straight on.
void ShowToast(const std::string& message, ObjectRef about = {}) {
    if (message.empty() || !UIManager::HasInstance()) return;
    SystemMessageWindow::ShowMessageAsync(message, CatSkinWindow::ToastTextColor, CatSkinWindow::ToastDurationSeconds,
                                          true, {}, about)
        .Forget();
}

bool IsCostumeTutorialActive() {
    return GameLogic::TutorialProgress().IsEquipCostumeTutorialActive();
}

/// Whether the shop sells any costume for the slot.
bool IsSoldInShop(CatSkinSlotType slotType) {
    return std::ranges::any_of(ShopShelves::ProductsOf(ShopCategory::CatSkin), [&](const ShopProductData* product) {
        // Other reward types and ids of zero or less are passed over before the lookup; an id
        // without a costume row does not count either.
        if (product->RewardType != GameItemType::CatSkin || product->RewardIndex <= 0) return false;
        const CatSkinData* skin = Wardrobe().TryGetSkinData(product->RewardIndex);
        return skin && skin->SlotType == slotType;
    });
}

}  // namespace

Event<const std::string&>& CatSkinWindow::OnEquippedSkinsChanged() {
    return *EquippedSkinsChanged;
}

CatSkinSlotType CatSkinWindow::DefaultTab() {
    // Display order decides, not the order of unlocking: with only the second and third slots
    // open, the second is chosen.
    const auto open =
        std::ranges::find_if(SlotOrder, [](CatSkinSlotType slot) { return Wardrobe().IsSlotUnlocked(slot); });
    return open == SlotOrder.end() ? CatSkinSlotType::Head : *open;
}

void CatSkinWindow::Bind(Fields& fields) {
    OwnedCatContextWindow::Bind(fields);
    fields.Required("_backButton", _backButton);
    fields.Required("_uiCatSpine", _uiCatSpine);
    fields.Optional("_catPreviewButton", _catPreviewButton);
    fields.Required("_slotCells", _slotCells);
    fields.Optional("_faceSlotTutorialArrowIndicator", _faceSlotTutorialArrowIndicator);
    fields.Required("_tabCells", _tabCells);
    fields.Required("_skinCellContainer", _skinCellContainer);
    fields.Required("_skinCellPrefab", _skinCellPrefab);
    fields.Optional("_emptyInventoryObject", _emptyInventoryObject);
    fields.Required("_gotoShopButton", _gotoShopButton);
}

void CatSkinWindow::OnContextInitialize() {
    // A wrong count is logged but does not stop the window. The refresh loops run to the shorter
    // length, so three cells would show the first three slots. Cells are matched by position, so
    // their order must follow SlotOrder.
    for (const auto& [cells, name] :
         {std::pair(_slotCells.size(), "_slotCells"), std::pair(_tabCells.size(), "_tabCells")}) {
        if (cells != SlotOrder.size())
            Log::Error("[CatSkinWindow] {} must have exactly {} elements (Head/Face/Body/Effect).", name,
                       SlotOrder.size());
    }
    _backButton->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    if (_catPreviewButton) _catPreviewButton->OnClick.Subscribe(this, &CatSkinWindow::PlayRandomReaction);
    _gotoShopButton->OnClick.Subscribe(this, [this] { OpenShopAsync().Forget(); });
    // Slots and tabs share one handler, so a tap on either switches the open tab.
    for (const auto& cell : _slotCells) cell->OnClicked.Subscribe(this, &CatSkinWindow::HandleSlotClicked);
    for (const auto& cell : _tabCells) cell->OnClicked.Subscribe(this, &CatSkinWindow::HandleSlotClicked);
    // The template must not show among the cells made from it.
    _skinCellPrefab->Object().SetActive(false);
    SetActive(_emptyInventoryObject, false);
    _activeTab = DefaultTab();
}

void CatSkinWindow::OnDestroy() {
    OwnedCatContextWindow::OnDestroy();
    DestroySkinCells();
}

// Tab and selection are reset before the cat is selected, so that a redraw set off by the
// selection already uses the new values.
void CatSkinWindow::BindCat(std::string catInstanceId, CatSkinWindowEntry entry) {
    _entry = entry;
    _activeTab = DefaultTab();
    _selectedSkinId = 0;
    SelectCat(catInstanceId, true);
}

// A locked slot leaves the current tab and selection as they are.
void CatSkinWindow::ApplyInitialSlotTab(CatSkinSlotType slotType) {
    if (!Wardrobe().IsSlotUnlocked(slotType)) return;
    _activeTab = slotType;
    _selectedSkinId = 0;
    Refresh();
}

void CatSkinWindow::OnContextShow() {
    if (IsCostumeTutorialActive()) ShowToast(Localize("UI/Tutorial/EquipCostumeMessage"));
}

void CatSkinWindow::OnFocus() {
    RebuildCatList(false);
}

void CatSkinWindow::OnContextHide() {
    DestroySkinCells();
    SetActive(_emptyInventoryObject, false);
    _selectedSkinId = 0;
    _entry = CatSkinWindowEntry::Default;
}

// Without a cat, Refresh still clears the costume cells, but the preview keeps its last look.
void CatSkinWindow::OnSelectedCatChanged(const std::shared_ptr<CatSaveRecord>& cat) {
    Refresh();
    if (cat) ApplyPreview(*cat);
}

// Without a cat, the old costume cells must go, as they would offer costumes for nobody. The shop
// button depends on the tab alone, so it is refreshed either way.
void CatSkinWindow::Refresh() {
    const std::shared_ptr<CatSaveRecord> cat = ResolveSelectedCat();
    if (!cat) {
        DestroySkinCells();
        RefreshShopButton();
        return;
    }
    SetCatName(ResolveCatName(*cat));
    RefreshSlots(*cat);
    RefreshTabs();
    RefreshInventory(cat);
    RefreshShopButton();
    RefreshFaceSlotTutorialArrow();
}

void CatSkinWindow::RefreshSlots(const CatSaveRecord& cat) {
    for (size_t i = 0; i < std::min(_slotCells.size(), SlotOrder.size()); ++i) {
        const CatSkinSlotType slot = SlotOrder[i];
        const CatSkinSlotTypeData* row = Wardrobe().TryGetSlotTypeData(slot);
        const CatSkinData* worn = Wardrobe().TryGetSkinData(CatSkinLogic::GetEquippedSkinId(cat, slot));
        // A slot without a row is drawn as locked: it gets no silhouette and is never marked as
        // open. A costume the cat already wears there still shows its icon.
        const bool isLocked = row == nullptr;
        _slotCells[i]->Setup(slot, row ? LoadCatSkinSprite(row->SilhouetteIconPath) : nullptr,
                             worn ? LoadCatSkinSprite(worn->IconPath) : nullptr, isLocked,
                             !isLocked && slot == _activeTab);
    }
}

void CatSkinWindow::RefreshTabs() {
    for (size_t i = 0; i < std::min(_tabCells.size(), SlotOrder.size()); ++i) {
        const bool isUnlocked = Wardrobe().IsSlotUnlocked(SlotOrder[i]);
        _tabCells[i]->Setup(SlotOrder[i], !isUnlocked, isUnlocked && SlotOrder[i] == _activeTab);
    }
}

// Rebuilds the cells from nothing. The old cells and the empty notice go before the checks, so a
// locked slot or a missing cat or save shows neither stale costumes nor a claim that none are
// owned.
void CatSkinWindow::RefreshInventory(const std::shared_ptr<CatSaveRecord>& cat) {
    DestroySkinCells();
    SetActive(_emptyInventoryObject, false);
    PlayerSaveData* save = TryGetPlayerData();
    if (!_skinCellPrefab || !_skinCellContainer || !Wardrobe().IsSlotUnlocked(_activeTab) || !cat || !save) return;

    const bool pointsAtFirst = _activeTab == CatSkinSlotType::Face && IsCostumeTutorialActive();
    const int worn = CatSkinLogic::GetEquippedSkinId(*cat, _activeTab);
    for (const CatSkinData* skin : Wardrobe().GetSkinsBySlot(_activeTab)) {
        if (Wardrobe().GetOwnedCount(*save, skin->Index) <= 0) continue;
        const auto cell = UITemplateInstantiator::Instantiate(_skinCellPrefab, _skinCellContainer);
        cell->Object().SetName(fmt::format("Skin{}", skin->Index));
        const bool isEquipped = worn == skin->Index;
        // With two copies owned and both on other cats, the cell is disabled. If this cat wears
        // one of them, the cell counts as equipped instead, so it can still be tapped to take the
        // costume off.
        const bool isDisabled =
            !isEquipped && Wardrobe().IsSkinFullyUsedExcludingCat(*save, cat->CatInstanceId, skin->Index);
        cell->Setup(skin->Index, skin->IconPath, Wardrobe().GetAvailableCount(*save, skin->Index), isEquipped,
                    isDisabled, skin->Index == _selectedSkinId);
        // The list is still empty only for the first cell, so just that one gets the arrow. Adding
        // the cell to the list before this line would lose it.
        cell->SetTutorialArrowContext(EquipCostumeTutorialIndex, pointsAtFirst && _spawnedSkinCells.empty());
        cell->OnClicked.Subscribe(this, &CatSkinWindow::HandleSkinClicked);
        _spawnedSkinCells.push_back(cell);
    }
    SetActive(_emptyInventoryObject, _spawnedSkinCells.empty());
}

void CatSkinWindow::RefreshShopButton() {
    SetActive(_gotoShopButton, IsSoldInShop(_activeTab));
}

void CatSkinWindow::RefreshFaceSlotTutorialArrow() {
    if (!_faceSlotTutorialArrowIndicator) return;
    _faceSlotTutorialArrowIndicator->SetTargetTutorialIndex(EquipCostumeTutorialIndex);
    // The tutorial points at the face slot until its tab is open; from then on the arrow on the
    // first costume, set in RefreshInventory, takes over.
    _faceSlotTutorialArrowIndicator->SetContextVisible(_activeTab != CatSkinSlotType::Face &&
                                                       Wardrobe().IsSlotUnlocked(CatSkinSlotType::Face) &&
                                                       IsCostumeTutorialActive());
}

// Can be called repeatedly, since the list ends empty. Cells that are already gone are skipped.
void CatSkinWindow::DestroySkinCells() {
    for (const auto& cell : _spawnedSkinCells) {
        if (!cell) continue;
        cell->OnClicked.Unsubscribe(this);
        cell->Object().Destroy();
    }
    _spawnedSkinCells.clear();
}

// A tap on the open tab changes nothing, so it keeps the selected costume and saves a rebuild.
void CatSkinWindow::HandleSlotClicked(CatSkinSlotType slotType) {
    if (!Wardrobe().IsSlotUnlocked(slotType)) return ShowToast(Localize("UI/CatSkin/SlotLocked"), *this);
    if (slotType == _activeTab) return;
    _activeTab = slotType;
    _selectedSkinId = 0;
    Refresh();
}

// Works as a toggle: a tap on the worn costume takes it off, and any other is put on. The slot
// comes from the costume's own row, not from the open tab.
void CatSkinWindow::HandleSkinClicked(int skinId) {
    const std::shared_ptr<CatSaveRecord> cat = ResolveSelectedCat();
    PlayerSaveData* save = TryGetPlayerData();
    const CatSkinData* skin = Wardrobe().TryGetSkinData(skinId);
    if (!cat || !save || !skin) return;

    if (CatSkinLogic::GetEquippedSkinId(*cat, skin->SlotType) == skinId) {
        if (!Wardrobe().TryUnequipSkin(*save, *cat, skin->SlotType)) return;
        _selectedSkinId = 0;
        ApplyPreview(*cat);
    } else {
        // Checked before equipping so that the player is told why. If the logic then refuses for
        // another reason, the method ends quietly with nothing redrawn or raised.
        if (Wardrobe().IsSkinFullyUsedExcludingCat(*save, cat->CatInstanceId, skinId))
            return ShowToast(Localize("UI/CatSkin/SkinUsedByAll"), *this);
        if (!Wardrobe().TryEquipSkin(*save, *cat, skinId)) return;
        // Comes before the Refresh below, which asks whether the tutorial is active and so drops
        // the arrows in the same redraw.
        GameLogic::TutorialProgress().TryCompleteEquipCostumeTutorial();
        _selectedSkinId = skinId;
        ApplyPreview(*cat);
        // Started after the preview, which asks for the idle loop on the same track.
        PlayRandomReaction();
    }
    Refresh();
    // Reached only after a real change, as each refusal above returns first.
    OnEquippedSkinsChanged().Raise(cat->CatInstanceId);
}

// A cat without a positive id is left undrawn. The idle loop is requested only if it is not
// already playing, so changing clothes does not restart it.
void CatSkinWindow::ApplyPreview(const CatSaveRecord& cat) {
    if (cat.CatId <= 0) return;
    const std::vector<int> worn = CatSkinLogic::GetAllEquippedSkinIds(cat);
    _uiCatSpine->ApplySkin(cat.CatId, worn, cat.BodyShape, cat.TailLength);
    _uiCatSpine->PlayLoopIfNotPlaying(OneShotTrackIndex, IdleLoopAnimation);
}

// Two of the candidates are named as loops, but they are played through the same one-shot call,
// with the idle loop to follow.
void CatSkinWindow::PlayRandomReaction() {
    _uiCatSpine->PlayOneShotThenLoop(OneShotTrackIndex, Random::Shared().Pick(OneShotAnimationCandidates),
                                     IdleLoopAnimation);
}

Task<> CatSkinWindow::OpenShopAsync() {
    // The exchange must stay last. It sets the flag, and the guard that clears it does not exist
    // yet, so a refusal by a later condition would leave the shop button dead.
    if (!UIManager::HasInstance() || !Wardrobe().IsSlotUnlocked(_activeTab) || std::exchange(_isOpeningShop, true))
        co_return;
    const ScopeGuard opened([this] { _isOpeningShop = false; });
    const std::shared_ptr<CatSaveRecord> cat = ResolveSelectedCat();
    // The slot and cat are handed over before the push, so that they are in place when the shop
    // opens. Without a cat, or with a negative id, 0 is passed.
    ShopWindow::PrepareCatSkinOverlayOpen(_activeTab, cat ? std::max(cat->CatId, 0) : 0);
    if (co_await UIManager::Instance()->Push(WindowIds::Shop)) co_return;
    // The shop did not open, so the request is withdrawn; otherwise a later opening could pick it
    // up.
    ShopWindow::ClearPendingCatSkinOverlayOpen();
    // Resolved again because the selected cat may have changed during the wait.
    if (const auto redrawn = ResolveSelectedCat()) ApplyPreview(*redrawn);
}

}  // namespace qm
