/*
 * Shows the player's cats as a list beside an owned/capacity count, and leads from a tapped cat to
 * its costumes and from the book button to the codex. OnShow builds the list from the current save
 * and OnHide clears it. Costume changes arrive through a static event for as long as the window
 * exists; they only collect ids, which OnFocus redraws and then empties. With no current save the
 * count reads as zero of zero, the list is not built and the book button is hidden.
 */
#include "ui/windows/ownedcat/OwnedCatWindow.h"

#include "core/Log.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/RegionUnlockLogic.h"
#include "logic/reddot/RedDotContainer.h"
#include "logic/reddot/RedDotPaths.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "town/rules/cats/GameplayLogic.h"
#include "ui/stack/UIManager.h"
#include "ui/text/OwnedCatCountText.h"
#include "ui/windows/catskin/CatSkinWindow.h"
#include "ui/windows/ownedcat/OwnedCatListView.h"

namespace qm {

QM_COMPONENT(OwnedCatWindow);

namespace {

// Returns null when there is no current save. Runtime state is initialized on each call before the
// save is handed on, so OnShow and OnFocus can read it directly.
PlayerSaveData* LoadedSave() {
    PlayerSaveData* playerData = FindCurrentSave();
    if (playerData) playerData->InitializeRuntimeState();
    return playerData;
}

}  // namespace

std::string OwnedCatWindow::FormatOwnedCount(int owned, int capacity) {
    return OwnedCatCountText::Format(owned, capacity);
}

void OwnedCatWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_ownedCatCountText", _ownedCatCountText);
    fields.Optional("_catListView", _catListView);
    fields.Required("_closeButton", _closeButton);
    fields.Required("_bookButton", _bookButton);
    fields.Optional("_bookButtonAlertRedDot", _bookButtonAlertRedDot);
}

void OwnedCatWindow::OnInitialize() {
    _closeButton->OnClick.Subscribe(this, [this] {
        // OnHide clears the marks as well, which covers leaving the window by another way than
        // this button.
        if (_catListView) _catListView->ClearAllUnreadRedDots();
        PopIfTop().Forget();
    });
    _bookButton->OnClick.Subscribe(this, [] { UIManager::Instance()->Push(WindowIds::CodexBook).Forget(); });
    if (_catListView) _catListView->OnCellClicked.Subscribe(this, &OwnedCatWindow::HandleCatClicked);
    CatSkinWindow::OnEquippedSkinsChanged().Subscribe(this, &OwnedCatWindow::NoteEquippedSkinsChanged);
    if (_bookButtonAlertRedDot) _bookButtonAlertRedDot->ChangePath(CodexBookRedDotPath::CodexBook);
}

void OwnedCatWindow::OnDestroy() {
    _closeButton->OnClick.Unsubscribe(this);
    _bookButton->OnClick.Unsubscribe(this);
    CatSkinWindow::OnEquippedSkinsChanged().Unsubscribe(this, &OwnedCatWindow::NoteEquippedSkinsChanged);
    if (_catListView) {
        _catListView->OnCellClicked.Unsubscribe(this);
        _catListView->Clear();
    }
}

// The ids form a set, so a cat changed several times before the next focus is redrawn once.
void OwnedCatWindow::NoteEquippedSkinsChanged(const std::string& catInstanceId) {
    if (!catInstanceId.empty()) _dirtySkinCatInstanceIds.insert(catInstanceId);
}

void OwnedCatWindow::OnShow() {
    PlayerSaveData* playerData = LoadedSave();
    const CatSpawnLogic& cats = GameplayLogic::CatSpawn();
    _ownedCatCountText->SetText(
        playerData ? FormatOwnedCount(cats.GetOwnedCatCount(*playerData), cats.GetTotalCatCapacity(*playerData))
                   : FormatOwnedCount(0, 0));
    // The list is an optional binding: without it the count and the book button still refresh, and
    // only the warning tells of the gap.
    if (!_catListView) {
        Log::Warning("[OwnedCatWindow] OwnedCatListView가 바인딩되지 않았습니다(후속 에디터 작업).");
    } else if (playerData) {
        _catListView->Build(*playerData, OwnedCatSortMode::OwnedOrder, true);
    }
    RefreshBookButton(playerData);
    // A list just built from the save needs no separate redraw for costumes changed before this
    // point.
    _dirtySkinCatInstanceIds.clear();
}

void OwnedCatWindow::OnFocus() {
    PlayerSaveData* playerData = LoadedSave();
    if (!_dirtySkinCatInstanceIds.empty()) {
        if (_catListView && playerData) _catListView->RefreshEquippedSkins(*playerData, _dirtySkinCatInstanceIds);
        _dirtySkinCatInstanceIds.clear();
    }
    RefreshBookButton(playerData);
}

void OwnedCatWindow::OnHide() {
    if (!_catListView) return;
    // Every cat shown here has been seen, tapped or not.
    _catListView->ClearAllUnreadRedDots();
    _catListView->Clear();
}

void OwnedCatWindow::RefreshBookButton(const PlayerSaveData* playerData) {
    // A null save counts as a locked region, so the button is hidden rather than left in its last
    // state.
    SetActive(_bookButton, playerData && GameLogic::RegionUnlock().IsRegionUnlocked(*playerData, CodexBookRegionIndex));
}

void OwnedCatWindow::HandleCatClicked(const std::string& catInstanceId) {
    if (catInstanceId.empty() || !GameLogic::FeatureUnlock().IsFeatureUnlocked(FeatureType::CatSkin)) return;
    OpenCostumesAsync(catInstanceId).Forget();
}

// The id is taken by value because the coroutine goes on after the click handler, and the
// reference it was given, are gone.
Task<> OwnedCatWindow::OpenCostumesAsync(std::string catInstanceId) {
    if (!UIManager::HasInstance()) co_return;
    // When the push yields no window there is nothing to bind, and the flow ends quietly.
    if (const auto costumes = co_await UIManager::Instance()->Push<CatSkinWindow>(WindowIds::CatSkin))
        costumes->BindCat(std::move(catInstanceId), CatSkinWindowEntry::OwnedCatWindow);
}

}  // namespace qm
