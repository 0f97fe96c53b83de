/*
 * Lets the player try out a cat, a frame and a name tag, and writes the choice to the profile when
 * the save button is clicked. OnShow loads a pending and a saved value for each of the three;
 * clicks change the pending one, the preview draws it, and the save button is enabled while the
 * two differ. Both cosmetic tabs share one path, from BuildCosmeticList through SpawnCosmeticCell
 * to HandleCosmeticCellClicked, and differ by the data in their CosmeticList. Their cells are
 * rebuilt whenever their tab is opened or the window regains focus on it, and destroyed when the
 * window hides.
 */
#include "ui/windows/profile/ProfileEditWindow.h"

#include <map>

#include "app/auth/AuthManager.h"
#include "core/Log.h"
#include "core/time/Clock.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/cats/CatSaveRecord.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "logic/GameLogic.h"
#include "logic/items/ProfileCosmeticLogic.h"
#include "logic/rank/TownScoreLogic.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "ui/cells/ProfileCell.h"
#include "ui/dialogs/TooltipBubbleWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/ownedcat/OwnedCatListView.h"

namespace qm {

QM_COMPONENT(ProfileEditWindow);

namespace {

std::int64_t NowEpochSeconds() {
    return Clock::UtcNow().ToUnixSeconds();
}

const ProfileSaveDomain::Cosmetics& OwnedOf(ProfileCosmeticKind kind, const PlayerSaveData& save) {
    return kind == ProfileCosmeticKind::Frame ? save.Profile().OwnedFrames() : save.Profile().OwnedNicknameThemes();
}

}  // namespace

void ProfileEditWindow::ApplyInitialCosmeticTab(GameItemType itemType) {
    if (itemType == GameItemType::ProfileFrame) SwitchTab(ProfileTab::Frame);
    if (itemType == GameItemType::ProfileNicknameTheme) SwitchTab(ProfileTab::NicknameTheme);
}

// Choosing the tab that is already open keeps its red dots but builds its list again, which
// OnFocus relies on to refresh the nicknames in the cells.
void ProfileEditWindow::SwitchTab(ProfileTab tab) {
    if (tab != _currentTab) ClearRedDotForTabOnLeave(_currentTab);
    _currentTab = tab;
    // The tab's enum value is its position in both arrays. The contents are switched before the
    // save is looked up, so tabs still open and close without one.
    for (int index = 0; index < std::ssize(_tabContents); ++index) {
        const bool isOpen = index == static_cast<int>(tab);
        for (const auto& object : {_tabContents[index], _tabSelectedObjects[index]}) {
            if (object && object->IsActiveSelf() != isOpen) object->SetActive(isOpen);
        }
    }
    const PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    if (tab == ProfileTab::Frame) BuildCosmeticList(ListOf(ProfileCosmeticKind::Frame), *save);
    if (tab == ProfileTab::NicknameTheme) BuildCosmeticList(ListOf(ProfileCosmeticKind::NicknameTheme), *save);
}

void ProfileEditWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_saveButton", _saveButton);
    // Positions 0, 1 and 2 must follow the order of ProfileTab, since SwitchTab and OnInitialize
    // index these arrays with the enum value.
    fields.Optional("_catTabButton", _tabButtons[0]);
    fields.Optional("_frameTabButton", _tabButtons[1]);
    fields.Optional("_nicknameThemeTabButton", _tabButtons[2]);
    fields.Optional("_catTabSelectedObject", _tabSelectedObjects[0]);
    fields.Optional("_frameTabSelectedObject", _tabSelectedObjects[1]);
    fields.Optional("_nicknameThemeTabSelectedObject", _tabSelectedObjects[2]);
    fields.Optional("_catTabContent", _tabContents[0]);
    fields.Optional("_frameTabContent", _tabContents[1]);
    fields.Optional("_nicknameThemeTabContent", _tabContents[2]);
    fields.Optional("_catListView", _catListView);
    fields.Optional("_frameCellTemplate", ListOf(ProfileCosmeticKind::Frame).CellTemplate);
    fields.Optional("_frameCellRoot", ListOf(ProfileCosmeticKind::Frame).CellRoot);
    fields.Optional("_nicknameThemeCellTemplate", ListOf(ProfileCosmeticKind::NicknameTheme).CellTemplate);
    fields.Optional("_nicknameThemeCellRoot", ListOf(ProfileCosmeticKind::NicknameTheme).CellRoot);
    fields.Optional("_accountGroup", _accountGroup);
    fields.Optional("_profileCell", _profileCell);
    fields.Optional("_nicknameChangeButton", _nicknameChangeButton);
}

void ProfileEditWindow::OnInitialize() {
    if (_closeButton) _closeButton->OnClick.Subscribe(this, &ProfileEditWindow::RequestClose);
    if (_saveButton) _saveButton->OnClick.Subscribe(this, &ProfileEditWindow::OnSaveButtonClicked);
    for (const ProfileTab tab : EnumValues<ProfileTab>()) {
        const auto& button = _tabButtons[static_cast<int>(tab)];
        if (button) button->OnClick.Subscribe(this, [this, tab] { SwitchTab(tab); });
    }
    if (_catListView) _catListView->OnCellClicked.Subscribe(this, &ProfileEditWindow::HandleCatCellClicked);
    if (_nicknameChangeButton) {
        _nicknameChangeButton->OnClick.Subscribe(this, &ProfileEditWindow::OnNicknameChangeButtonClicked);
    }
}

void ProfileEditWindow::OnShow() {
    PlayerSaveData* save = FindCurrentSave();
    // Without a save every pending value is made equal to its saved one, which turns the save
    // button off, and the account group is hidden.
    if (!save) {
        _pendingCatInstanceId.clear();
        _savedCatInstanceId.clear();
        _pendingFrameId = _savedFrameId = _pendingNicknameThemeId = _savedNicknameThemeId = 0;
        RefreshSaveButtonState();
        SyncAccountGroup(nullptr);
        return;
    }
    const ProfileSaveDomain& profile = save->Profile();
    _savedCatInstanceId = profile.RepresentativeCatInstanceId();
    _pendingFrameId = _savedFrameId = profile.FrameId();
    _pendingNicknameThemeId = _savedNicknameThemeId = profile.NicknameThemeId();
    // The saved id is the one stored in the profile, while the pending id is the cat that was
    // resolved from the save. If the two differ, say nothing stored but cat A resolved, that
    // already counts as a change and the save button starts enabled.
    const auto representative = TownScoreLogic::ResolveRepresentativeCat(*save);
    _pendingCatInstanceId = representative ? representative->CatInstanceId : "";
    if (_catListView) {
        _catListView->Build(*save, OwnedCatSortMode::OwnedOrder, false);
        _catListView->SetSelected(_pendingCatInstanceId, true);
    }
    // Every show starts on the cat tab, so ApplyInitialCosmeticTab has an effect only when it is
    // called after this.
    SwitchTab(ProfileTab::Cat);
    RefreshSaveButtonState();
    SyncAccountGroup(save);
}

void ProfileEditWindow::OnFocus() {
    // This also redraws the preview, which carries the nickname, whichever tab is open.
    SyncAccountGroup(FindCurrentSave());
    // The nickname window may have just renamed the player, whose name every cell of a cosmetic list shows.
    if (_currentTab != ProfileTab::Cat) SwitchTab(_currentTab);
}

void ProfileEditWindow::OnHide() {
    // Hiding counts as leaving the open tab. The red dots must be cleared before the tab is reset
    // below, or the cosmetic tab that was open would be forgotten with its dots still on.
    ClearRedDotForTabOnLeave(_currentTab);
    _currentTab = ProfileTab::Cat;
    if (_catListView) _catListView->Clear();
    DestroyCosmeticCells();
}

void ProfileEditWindow::OnDestroy() {
    DestroyCosmeticCells();
}

void ProfileEditWindow::RequestClose() {
    // With no manager to remove the window from, it is just switched off.
    if (!UIManager::HasInstance()) return Object().SetActive(false);
    UIManager::Instance()->RemoveWindow(WindowIds::ProfileEdit).Forget();
}

void ProfileEditWindow::OnSaveButtonClicked() {
    PlayerSaveData* save = FindCurrentSave();
    if (!save) return;
    ProfileSaveDomain& profile = save->Profile();
    // An empty id means that no cat was resolved or picked, so the stored cat is left alone. The
    // frame and name tag have no such check, because 0 is a real choice there: wearing nothing.
    if (!_pendingCatInstanceId.empty()) {
        profile.SetRepresentativeCatInstanceId(_pendingCatInstanceId);
        _savedCatInstanceId = _pendingCatInstanceId;
    }
    profile.SetFrameId(_pendingFrameId);
    _savedFrameId = _pendingFrameId;
    profile.SetNicknameThemeId(_pendingNicknameThemeId);
    _savedNicknameThemeId = _pendingNicknameThemeId;
    // Closing in any other way writes nothing, and the next OnShow overwrites the pending values
    // with those of the profile.
    RequestClose();
}

void ProfileEditWindow::OnNicknameChangeButtonClicked() {
    if (UIManager::HasInstance()) UIManager::Instance()->Push(WindowIds::NicknameChange).Forget();
}

void ProfileEditWindow::HandleCatCellClicked(const std::string& catInstanceId) {
    _pendingCatInstanceId = catInstanceId;
    if (_catListView) _catListView->SetSelected(catInstanceId, false);
    RefreshSaveButtonState();
    if (const PlayerSaveData* save = FindCurrentSave()) RefreshProfileCell(*save);
}

int& ProfileEditWindow::PendingIdOf(ProfileCosmeticKind kind) {
    return kind == ProfileCosmeticKind::Frame ? _pendingFrameId : _pendingNicknameThemeId;
}

// Rebuilds the list as the unequip entry followed by the cosmetics in ascending index. Owned ones
// outside the pass band are listed while usable; those in the pass band are listed whether usable
// or not, and locked when not. With 3 and 7 owned and usable and 5 defined in the pass band, the
// cells are 0, 3, 5 and 7.
void ProfileEditWindow::BuildCosmeticList(CosmeticList& list, const PlayerSaveData& save) {
    // The old cells go first, so a missing template or root leaves an empty list, not a stale one.
    DestroyObjects(list.CellsShown);
    if (!list.CellTemplate || !list.CellRoot) {
        return Log::Warning("[ProfileEditWindow] {} 셀 템플릿/부모가 바인딩되지 않았습니다(후속 에디터 작업).",
                            list.Kind);
    }
    const int pendingId = PendingIdOf(list.Kind);
    // Index 0 takes the cosmetic off. It is never locked and is marked as selected when nothing is
    // worn.
    SpawnCosmeticCell(list, 0, save, pendingId == 0, false, nullptr);

    const GameItemType type = ProfileCosmeticCell::ItemTypeOf(list.Kind);
    const ProfileCosmeticLogic& rules = GameLogic::ProfileCosmetic();
    // The map sorts by index and keeps one entry per index, so a duplicate record does not produce
    // a second cell.
    std::map<int, const ProfileCosmeticSaveRecord*> entries;
    for (const auto& record : OwnedOf(list.Kind, save)) {
        // An owned cosmetic that can no longer be used is left out altogether. One in the pass
        // band is skipped here because the loop below adds it.
        if (record->Index > 0 && !rules.IsPassBand(type, record->Index) &&
            IsUsableNow(list.Kind, save, record->Index)) {
            entries.emplace(record->Index, record.get());
        }
    }
    for (const int index : ProfileCosmeticRedDotService::GetDefinedIndices(type)) {
        // The null record means that a pass cosmetic shows no remaining time.
        if (rules.IsPassBand(type, index)) entries.emplace(index, nullptr);
    }
    for (const auto& [index, record] : entries) {
        // Owned entries passed the same check just above, so in practice the lock falls on pass
        // entries.
        SpawnCosmeticCell(list, index, save, index == pendingId, !IsUsableNow(list.Kind, save, index), record);
    }
}

void ProfileEditWindow::SpawnCosmeticCell(CosmeticList& list, int index, const PlayerSaveData& save, bool isSelected,
                                          bool isLocked, const ProfileCosmeticSaveRecord* record) {
    const auto cell = UITemplateInstantiator::Instantiate(list.CellTemplate, list.CellRoot);
    if (!cell) return;
    cell->Object().SetName(fmt::format("{}{}", list.Kind, index));
    // A countdown needs a record that is not permanent and has an expiry above 0; the unequip
    // entry and pass entries come without a record.
    const bool isTimeLimited = record && !record->IsPermanent && record->ExpiryEpochSeconds > 0;
    const ProfileCosmeticKind kind = list.Kind;
    // The kind is captured by value, and the handler looks the list up again from it.
    cell->OnClicked.Subscribe(this,
                              [this, kind](ProfileCosmeticCell& clicked) { HandleCosmeticCellClicked(kind, clicked); });
    const std::string name = index == 0 ? Localize(UnequipLabelKey) : ResolveCosmeticName(list, index);
    cell->Setup(kind, index, name, save.Profile().Nickname(), isSelected, isLocked, isTimeLimited,
                record ? record->ExpiryEpochSeconds : 0);
    list.CellsShown.push_back(cell);
}

std::string ProfileEditWindow::ResolveCosmeticName(const CosmeticList& list, int index) {
    // The pattern is chosen at run time, so it has to go through fmt::runtime. For frame 7,
    // "Profile/Frame/{}/Name" becomes the key "Profile/Frame/7/Name".
    return Localize(fmt::format(fmt::runtime(list.NameKeyFormat), index));
}

void ProfileEditWindow::HandleCosmeticCellClicked(ProfileCosmeticKind kind, ProfileCosmeticCell& cell) {
    CosmeticList& list = ListOf(kind);
    // A locked cell explains itself in a tooltip and leaves the pending choice, the selection and
    // the red dots as they were.
    if (cell.IsLocked()) return ShowPassLockedTooltipAsync(std::string(list.PassLockedKey), Handle(&cell)).Forget();
    // A reference to the window's own field, so the assignment below is what changes the pending
    // choice.
    int& pendingId = PendingIdOf(kind);
    pendingId = cell.Index();
    for (const auto& each : list.CellsShown) {
        // Every cell is visited, so the previous selection is cleared in the same pass that marks
        // the new one.
        if (each) each->SetSelected(each->Index() == pendingId);
    }
    RefreshSaveButtonState();
    // The unequip entry is no item and has no unread mark to clear.
    if (pendingId > 0)
        ProfileCosmeticRedDotService::ClearUnread(ProfileCosmeticCell::ItemTypeOf(kind), pendingId, true);
    if (const PlayerSaveData* save = FindCurrentSave()) RefreshProfileCell(*save);
}

// The key and the handle are taken by value because the coroutine can outlive the click that
// started it.
Task<> ProfileEditWindow::ShowPassLockedTooltipAsync(std::string messageKey, Handle<ProfileCosmeticCell> cell) {
    if (!UIManager::HasInstance() || !cell) co_return;
    std::string message = Localize(messageKey);
    // The position is read before the wait: the list may be rebuilt while the bubble opens, and
    // the cell would then be gone.
    const Vec2 anchor = cell->GetComponent<UIRect>()->ScreenBounds().Center();
    const auto bubble = co_await UIManager::Instance()->Push<TooltipBubbleWindow>(WindowIds::TooltipBubble);
    if (bubble) bubble->SetContent(std::move(message), anchor);
}

void ProfileEditWindow::DestroyCosmeticCells() {
    for (CosmeticList& list : _lists) {
        DestroyObjects(list.CellsShown);
    }
}

// Leaving a cosmetic tab marks its whole kind as seen, including cosmetics that were not clicked.
// The cat tab has nothing to clear here.
void ProfileEditWindow::ClearRedDotForTabOnLeave(ProfileTab tab) {
    if (tab == ProfileTab::Frame) ProfileCosmeticRedDotService::ClearAllUnread(GameItemType::ProfileFrame, true);
    if (tab == ProfileTab::NicknameTheme) {
        ProfileCosmeticRedDotService::ClearAllUnread(GameItemType::ProfileNicknameTheme, true);
    }
}

// Compares pending with saved, so going back to the old choice disables the button again: with
// frame 3 saved, picking 5 enables it and picking 3 disables it. An empty pending cat is no
// change, because saving would skip it.
void ProfileEditWindow::RefreshSaveButtonState() {
    if (!_saveButton) return;
    const bool hasChanges = _pendingNicknameThemeId != _savedNicknameThemeId || _pendingFrameId != _savedFrameId ||
                            (!_pendingCatInstanceId.empty() && _pendingCatInstanceId != _savedCatInstanceId);
    if (_saveButton->IsInteractable() != hasChanges) _saveButton->SetInteractable(hasChanges);
}

// Accepts null, which hides the group. The group also stays hidden while the player is signed out
// or has no nickname.
void ProfileEditWindow::SyncAccountGroup(const PlayerSaveData* save) {
    if (!_accountGroup) return;
    const bool isSignedIn = AuthManager::HasInstance() && AuthManager::Instance()->IsSignedIn();
    const bool isShown = save && isSignedIn && !save->Profile().Nickname().empty();
    SetActive(_accountGroup, isShown);
    // isShown can be true only with a save, so the pointer is not null here.
    if (isShown) RefreshProfileCell(*save);
}

// Draws the pending choice, not the saved one, so the player sees the result before saving. With
// no cat found it passes cat 0, no skins and default shapes, while the frame and name tag are
// still shown.
void ProfileEditWindow::RefreshProfileCell(const PlayerSaveData& save) {
    if (!_profileCell) return;
    const auto cat = FindCatByInstanceId(save, _pendingCatInstanceId);
    // This acts on the record held by the save, not on a copy, and comes before its skins and
    // shapes are read.
    if (cat) cat->EnsureDefaults();
    const std::vector<int> skins = cat ? CatSkinLogic::GetAllEquippedSkinIds(*cat) : std::vector<int>();
    _profileCell->Setup(cat ? cat->CatId : 0, skins, cat ? cat->BodyShape : CatBodyShape{},
                        cat ? cat->TailLength : CatTailLength{}, _pendingFrameId, save.Profile().Nickname(),
                        _pendingNicknameThemeId);
}

// The time is read at every call, so a cosmetic that runs out while the window is open is treated
// as unusable at the next rebuild.
bool ProfileEditWindow::IsUsableNow(ProfileCosmeticKind kind, const PlayerSaveData& save, int index) {
    const ProfileCosmeticLogic& rules = GameLogic::ProfileCosmetic();
    return kind == ProfileCosmeticKind::Frame ? rules.IsFrameUsable(save, index, NowEpochSeconds())
                                              : rules.IsNicknameThemeUsable(save, index, NowEpochSeconds());
}

// Null for an empty id or one that no cat has; null entries in the list are passed over.
std::shared_ptr<CatSaveRecord> ProfileEditWindow::FindCatByInstanceId(const PlayerSaveData& save, std::string_view id) {
    if (id.empty()) return nullptr;
    for (const auto& cat : save.Cats()) {
        if (cat && cat->CatInstanceId == id) return cat;
    }
    return nullptr;
}

}  // namespace qm
