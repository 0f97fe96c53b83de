/*
 * Carries what the owned-cat tab windows share: the cat list, the selected cat, renaming, and the
 * ways to the shop, the book and the town. The selection lives in OwnedCatSelectionContext, so it
 * outlasts a single window: OnShow reads it, rebuilds the list and settles on a listed cat. List
 * taps, arrows and rebuilds all end in SelectCat, which stores the choice, updates the buttons and
 * tells the tab through OnSelectedCatChanged. The OnContext hooks let a tab add its own work at
 * fixed points of the window's life.
 */
#include "ui/windows/ownedcat/OwnedCatContextWindow.h"

#include <algorithm>
#include <vector>

#include "core/Log.h"
#include "core/ScopeGuard.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/TextField.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/RegionUnlockLogic.h"
#include "town/cats/ITownCatCommands.h"
#include "town/rules/cats/CatSpawnLogic.h"
#include "ui/stack/UIManager.h"
#include "ui/text/CatNameInputRules.h"
#include "ui/windows/ownedcat/OwnedCatCell.h"
#include "ui/windows/ownedcat/OwnedCatSelectionContext.h"

namespace qm {

Task<> OwnedCatContextWindow::OpenFirstUnlockedTabAsync(std::string catInstanceId) {
    if (!UIManager::HasInstance()) co_return;
    // The choice has to be stored before the push, because the window reads it in OnShow. An empty
    // id keeps the cat that was selected last.
    if (!catInstanceId.empty()) OwnedCatSelectionContext::Set(catInstanceId);
    co_await UIManager::Instance()->Push(std::string(ResolveFirstUnlockedTabWindowId()));
}

Task<> OwnedCatContextWindow::OpenCatSkinTabAsync(std::optional<CatSkinSlotType> slotType, std::string catInstanceId) {
    if (!UIManager::HasInstance()) co_return;
    if (!catInstanceId.empty()) OwnedCatSelectionContext::Set(catInstanceId);
    const auto window = co_await UIManager::Instance()->Push<OwnedCatContextWindow>(WindowIds::CatSkin);
    // The slot tab is applied after the push has returned, when there is a window to apply it to.
    // Without a slot type the window keeps the tab it opened with.
    if (slotType && window) window->ApplyInitialSlotTab(*slotType);
}

bool OwnedCatContextWindow::IsTabUnlocked(std::string_view windowId) {
    const auto tab =
        std::ranges::find(TabOrder, windowId, [](const Tab& row) { return std::string_view(row.WindowId); });
    // A window id that is not in TabOrder counts as locked.
    return tab != TabOrder.end() && GameLogic::FeatureUnlock().IsFeatureUnlocked(tab->Feature);
}

std::string_view OwnedCatContextWindow::ResolveFirstUnlockedTabWindowId() {
    for (const Tab& tab : TabOrder) {
        if (GameLogic::FeatureUnlock().IsFeatureUnlocked(tab.Feature)) return tab.WindowId;
    }
    // With no tab unlocked the costume window is still named, so callers get an id they can push.
    return WindowIds::CatSkin;
}

void OwnedCatContextWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_catListView", _catListView);
    fields.Optional("_leftButton", _leftButton);
    fields.Optional("_rightButton", _rightButton);
    fields.Optional("_meetCatButton", _meetCatButton);
    fields.Optional("_bookButton", _bookButton);
    fields.Optional("_renameButton", _renameButton);
    fields.Optional("_shopButton", _shopButton);
    fields.Optional("_catNameInputField", _catNameInputField);
}

void OwnedCatContextWindow::OnInitialize() {
    if (_catListView) _catListView->OnCellClicked.Subscribe(this, &OwnedCatContextWindow::HandleListCellClicked);
    if (_leftButton) _leftButton->OnClick.Subscribe(this, [this] { NavigateAdjacent(-1); });
    if (_rightButton) _rightButton->OnClick.Subscribe(this, [this] { NavigateAdjacent(+1); });
    if (_meetCatButton) {
        _meetCatButton->OnClick.Subscribe(this, [this] {
            // The condition is tested again at the tap, since it may have changed since SelectCat
            // last set the button's visibility.
            if (CanShowMeetCatButton() && !_selectedCatInstanceId.empty())
                MeetCatAsync(_selectedCatInstanceId).Forget();
        });
    }
    if (_bookButton) {
        _bookButton->OnClick.Subscribe(this, [this] { UIManager::Instance()->Push(CodexBookWindowId()).Forget(); });
    }
    if (_renameButton) _renameButton->OnClick.Subscribe(this, &OwnedCatContextWindow::BeginRename);
    if (_shopButton) _shopButton->OnClick.Subscribe(this, [this] { OpenShopAsync().Forget(); });
    if (_catNameInputField) {
        // The field starts locked and is opened by BeginRename, so a stray tap on the name does
        // not start an edit.
        _catNameInputField->SetInteractable(false);
        CatNameInputRules::Apply(_catNameInputField);
        _catNameInputField->OnEndEdit.Subscribe(this, &OwnedCatContextWindow::HandleNameEndEdit);
    }
    OnContextInitialize();
}

void OwnedCatContextWindow::OnDestroy() {
    if (_catListView) {
        _catListView->OnCellClicked.Unsubscribe(this);
        _catListView->Clear();
    }
    // Each button is optional in the template, so the list may hold empty handles.
    for (const auto& button : {_leftButton, _rightButton, _meetCatButton, _bookButton, _renameButton, _shopButton}) {
        if (button) button->OnClick.Unsubscribe(this);
    }
    if (_catNameInputField) _catNameInputField->OnEndEdit.Unsubscribe(this);
}

void OwnedCatContextWindow::OnShow() {
    // The selection must be taken over before the rebuild, which looks for it among the new cells.
    // Scrolling to it is left to OnPostShow.
    _selectedCatInstanceId = OwnedCatSelectionContext::SelectedCatInstanceId();
    OnBeforeContextRebuild();
    RebuildCatList(false);
    OnContextShow();
}

void OwnedCatContextWindow::OnPostShow() {
    if (_catListView) _catListView->SetSelected(_selectedCatInstanceId, true);
}

void OwnedCatContextWindow::OnHide() {
    if (_catListView) _catListView->Clear();
    OnContextHide();
}

// Builds the cells anew and makes sure that the selection is one of them. Without a save the list
// is emptied and the selection is left as it was.
void OwnedCatContextWindow::RebuildCatList(bool autoScrollToSelected) {
    if (!_catListView) {
        Log::Warning("[{}] OwnedCatListView가 바인딩되지 않았습니다(후속 에디터 작업).", WindowId());
        return;
    }
    PlayerSaveData* playerData = TryGetPlayerData();
    RefreshBookButton(playerData);
    if (!playerData) return _catListView->Clear();

    _catListView->Build(*playerData, ListSortMode(), ShowNewRedDotOnList());
    const auto& cells = _catListView->SpawnedCells();
    const bool isListed = std::ranges::any_of(cells, [this](const auto& cell) {
        return !_selectedCatInstanceId.empty() && cell->CatInstanceId() == _selectedCatInstanceId;
    });
    // A cat that is no longer listed gives way to the first cell: with "b" selected and only "a"
    // and "c" listed, "a" is selected.
    SelectCat(isListed ? _selectedCatInstanceId : _catListView->FirstCatInstanceId(), autoScrollToSelected);
}

void OwnedCatContextWindow::RefreshBookButton(const PlayerSaveData* playerData) {
    if (!_bookButton) return;
    // Without a save the button is hidden, as it is while the book's region is locked.
    SetActive(_bookButton, playerData && GameLogic::RegionUnlock().IsRegionUnlocked(*playerData, CodexBookRegionIndex));
}

// Changes to the selection go through here, so that the member, the shared context, the highlight
// and the buttons agree before the tab is told. The tab's hook comes last, and receives null when
// the cat cannot be found in the save.
void OwnedCatContextWindow::SelectCat(std::string_view catInstanceId, bool autoScroll) {
    _selectedCatInstanceId = std::string(catInstanceId);
    OwnedCatSelectionContext::Set(_selectedCatInstanceId);
    // The arrows need at least two cells, as a single cat has no neighbour to go to.
    const bool hasSeveral = _catListView && _catListView->SpawnedCells().size() > 1;
    if (_catListView) _catListView->SetSelected(_selectedCatInstanceId, autoScroll);
    SetActive(_leftButton, hasSeveral);
    SetActive(_rightButton, hasSeveral);
    SetActive(_meetCatButton, CanShowMeetCatButton());
    OnSelectedCatChanged(ResolveSelectedCat());
}

std::shared_ptr<CatSaveRecord> OwnedCatContextWindow::ResolveSelectedCat() const {
    PlayerSaveData* playerData = _selectedCatInstanceId.empty() ? nullptr : TryGetPlayerData();
    return playerData ? CatSpawnLogic::TryFindOwnedCatByInstanceId(*playerData, _selectedCatInstanceId) : nullptr;
}

PlayerSaveData* OwnedCatContextWindow::TryGetPlayerData() {
    PlayerSaveData* playerData = FindCurrentSave();
    // The runtime state is prepared before the save is handed out, so callers need not do it
    // themselves.
    if (playerData) playerData->InitializeRuntimeState();
    return playerData;
}

void OwnedCatContextWindow::HandleListCellClicked(const std::string& catInstanceId) {
    if (!catInstanceId.empty()) SelectCat(catInstanceId, false);
}

void OwnedCatContextWindow::NavigateAdjacent(int direction) {
    if (_selectedCatInstanceId.empty() || !_catListView) return;
    const auto& cells = _catListView->SpawnedCells();
    const int count = static_cast<int>(cells.size());
    if (count < 2) return;
    const auto selected = std::ranges::find(cells, _selectedCatInstanceId, &OwnedCatCell::CatInstanceId);
    if (selected == cells.end()) return;
    const int position = static_cast<int>(selected - cells.begin());
    // Steps over empty cells in the given direction and wraps at both ends. The last step, equal
    // to count, comes back to the selected cell itself.
    for (int step = 1; step <= count; ++step) {
        // The remainder of a negative number is negative in C++, hence the added count: from
        // position 0 of 4 going left, -1 % 4 is -1, plus 4 is 3, which is the last cell.
        const auto& cell = cells[((position + step * direction) % count + count) % count];
        if (cell && !cell->CatInstanceId().empty()) return SelectCat(cell->CatInstanceId(), true);
    }
}

void OwnedCatContextWindow::SetCatName(std::string_view name) {
    // A refresh during typing must not overwrite what the player has entered. Setting the text
    // without notice keeps it from being taken for an edit.
    if (_catNameInputField && !_catNameInputField->IsFocused()) _catNameInputField->SetTextWithoutNotify(name);
}

void OwnedCatContextWindow::BeginRename() {
    if (_selectedCatInstanceId.empty() || !_catNameInputField) return;
    // The field is locked outside a rename, so it is unlocked before it is given the focus.
    _catNameInputField->SetInteractable(true);
    _catNameInputField->Focus();
}

void OwnedCatContextWindow::HandleNameEndEdit(const std::string& text) {
    // The name is stored before the tab is told, so the tab receives the cat with its new name.
    // The tab is told even if the text was refused, and then gets the cat with its old name.
    ApplyCatName(text);
    ReleaseNameFieldNextFrame().Forget();
    OnSelectedCatChanged(ResolveSelectedCat());
}

void OwnedCatContextWindow::ApplyCatName(std::string_view text) {
    PlayerSaveData* playerData = _selectedCatInstanceId.empty() ? nullptr : FindCurrentSave();
    const auto cat =
        playerData ? CatSpawnLogic::TryFindOwnedCatByInstanceId(*playerData, _selectedCatInstanceId) : nullptr;
    if (!cat) return;
    std::string name = CatNameInputRules::Normalize(text);
    // A text that normalizes to nothing, or to the present name, leaves the save untouched and not
    // marked dirty.
    if (name.empty() || name == cat->CatName) return;
    cat->CatName = std::move(name);
    playerData->MarkDirty();
    // The cat's row shows the new name at once, not only after the list is next built.
    if (_catListView) _catListView->RefreshCatName(*cat);
}

Task<> OwnedCatContextWindow::ReleaseNameFieldNextFrame() {
    // The lock waits a frame, so it does not fall inside the field's own end-of-edit event. The
    // wait is bound to the window's destroy token.
    co_await NextFrame(DestroyToken());
    // If the player has started another rename in the meantime, the field keeps the focus and
    // stays open.
    if (_catNameInputField && !_catNameInputField->IsFocused()) _catNameInputField->SetInteractable(false);
}

// Closes windows from the top until the main window or an empty stack is reached, and gives
// whether it got there.
Task<bool> OwnedCatContextWindow::PopToMainWindowAsync() {
    if (!UIManager::HasInstance()) co_return false;
    // Each pop may uncover the main window, whose show flow pushes what has fallen due: a window that was popped
    // once and is back is left open for the player to answer, or two such cards would take turns for ever.
    std::vector<std::string> popped;
    while (true) {
        const std::string top = UIManager::Instance()->GetTopWindowId();
        if (top.empty() || top == WindowIds::Main) co_return true;
        popped.push_back(top);
        co_await UIManager::Instance()->Pop();
        const std::string next = UIManager::Instance()->GetTopWindowId();
        // With a card over the main window, the first pop records the card; if the main window
        // pushes it again, its id is found here and the loop ends with false. A pop that leaves
        // the same window on top ends it too.
        if (std::ranges::find(popped, next) != popped.end()) {
            Log::Warning("[OwnedCatContextWindow] Pop did not progress past '{}'.", next);
            co_return false;
        }
    }
}

// The id is taken by value because the coroutine outlives the tap: the selection may change, or
// the window go, before the town is asked.
Task<> OwnedCatContextWindow::MeetCatAsync(std::string catInstanceId) {
    // A second tap while the windows close would pop the main window's neighbours twice over.
    if (std::exchange(_isMeetingCat, true)) co_return;
    // The guard clears the flag on every way out, including the early returns. It holds a handle
    // and tests it, since this window is among those being popped and may be gone by then.
    const ScopeGuard done([self = Handle(this)] {
        if (self) self->_isMeetingCat = false;
    });
    // If another window is left open for the player, the camera is not moved behind it.
    if (!co_await PopToMainWindowAsync()) co_return;
    const auto town = SceneServices::TryGet<ITownCatCommands>();
    if (!town) {
        Log::Warning("[OwnedCatContextWindow] ITownCatCommands not found; cannot focus on cat.");
        co_return;
    }
    co_await town->FocusOwnedCatAsync(catInstanceId);
}

Task<> OwnedCatContextWindow::OpenShopAsync() {
    co_await UIManager::Instance()->Push(WindowIds::Shop);
}

}  // namespace qm
