/*
 * Declares the window where a profile's cat, frame and name tag are picked. It keeps a pending and
 * a saved copy of each choice, and the difference between them drives the save button. What
 * separates the two cosmetic tabs is held as data in CosmeticList, so the same methods build and
 * handle both. The arrays are indexed by enum value, which ties their order to ProfileTab and
 * ProfileCosmeticKind.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enum.h"
#include "data/savedata/player/ProfileSaveDomain.h"
#include "data/types/GameItem.h"
#include "ui/stack/UIWindow.h"
#include "ui/windows/profile/ProfileCosmeticCell.h"

namespace qm {

class Button;
class OwnedCatListView;
class PlayerSaveData;
class ProfileCell;
struct CatSaveRecord;

// The values are positions in the three tab arrays, so a new tab needs larger arrays and its own
// bindings in Bind.
QM_ENUM(ProfileTab, Cat, Frame, NicknameTheme);

/// What other players see of this one: the representative cat, the frame and the name tag, chosen in three tabs and
/// kept only on save. The preview shows the choice with the player's nickname, which can be changed from here.
class ProfileEditWindow final : public UIWindow {
public:
    static constexpr std::string_view UnequipLabelKey = "UI/ProfileEdit/Unequip";
    static constexpr std::string_view PassLockedFrameKey = "UI/ProfileEdit/PassLockedFrame";
    static constexpr std::string_view PassLockedNicknameThemeKey = "UI/ProfileEdit/PassLockedNicknameTheme";

    /// Opens the tab of a frame or a name tag; any other kind of item changes nothing.
    void ApplyInitialCosmeticTab(GameItemType itemType);
    // Also clears the unread marks of the cosmetic tab being left and builds the list of the one
    // being opened.
    void SwitchTab(ProfileTab tab);
    ProfileTab CurrentTab() const { return _currentTab; }

private:
    using Cells = std::vector<Handle<ProfileCosmeticCell>>;
    /// One cosmetic tab's list, with what differs between frames and name tags.
    struct CosmeticList {
        // Must equal the position of this list in _lists, because ListOf finds it by that
        // position.
        ProfileCosmeticKind Kind;
        // A localization key with {} where the cosmetic's index goes.
        std::string_view NameKeyFormat;
        // Key of the tooltip text shown when a locked cell of this list is clicked.
        std::string_view PassLockedKey;
        Handle<ProfileCosmeticCell> CellTemplate;
        Handle<SceneObject> CellRoot;
        // The cells now on screen, including the unequip entry; they are destroyed before each
        // rebuild, on hide and on destroy.
        Cells CellsShown;
    };

    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnFocus() override;
    void OnHide() override;
    void OnDestroy() override;

    void RequestClose();
    void OnSaveButtonClicked();
    void OnNicknameChangeButtonClicked();
    void HandleCatCellClicked(const std::string& catInstanceId);

    CosmeticList& ListOf(ProfileCosmeticKind kind) { return _lists[static_cast<int>(kind)]; }
    // Returns a reference so that the caller can both read and set the choice.
    int& PendingIdOf(ProfileCosmeticKind kind);
    void BuildCosmeticList(CosmeticList& list, const PlayerSaveData& save);
    // The record may be null, in which case the cell shows no remaining time.
    void SpawnCosmeticCell(CosmeticList& list, int index, const PlayerSaveData& save, bool isSelected, bool isLocked,
                           const ProfileCosmeticSaveRecord* record);
    void HandleCosmeticCellClicked(ProfileCosmeticKind kind, ProfileCosmeticCell& cell);
    Task<> ShowPassLockedTooltipAsync(std::string messageKey, Handle<ProfileCosmeticCell> cell);
    void DestroyCosmeticCells();
    void ClearRedDotForTabOnLeave(ProfileTab tab);

    void RefreshSaveButtonState();
    void SyncAccountGroup(const PlayerSaveData* save);
    void RefreshProfileCell(const PlayerSaveData& save);

    static bool IsUsableNow(ProfileCosmeticKind kind, const PlayerSaveData& save, int index);
    static std::string ResolveCosmeticName(const CosmeticList& list, int index);
    static std::shared_ptr<CatSaveRecord> FindCatByInstanceId(const PlayerSaveData& save, std::string_view id);

    Handle<Button> _closeButton;
    Handle<Button> _saveButton;
    // In ProfileTab order: cat, frame, name tag; the two arrays below follow it as well.
    std::array<Handle<Button>, 3> _tabButtons;
    std::array<Handle<SceneObject>, 3> _tabSelectedObjects;
    std::array<Handle<SceneObject>, 3> _tabContents;
    Handle<OwnedCatListView> _catListView;
    Handle<SceneObject> _accountGroup;
    Handle<ProfileCell> _profileCell;
    Handle<Button> _nicknameChangeButton;

    // In ProfileCosmeticKind order, as ListOf requires.
    std::array<CosmeticList, 2> _lists{
        CosmeticList{ProfileCosmeticKind::Frame, "Profile/Frame/{}/Name", PassLockedFrameKey},
        CosmeticList{ProfileCosmeticKind::NicknameTheme, "Profile/NicknameTheme/{}/Name", PassLockedNicknameThemeKey}};
    // Empty when no cat is resolved or picked; such a value is neither saved nor counted as a
    // change.
    std::string _pendingCatInstanceId;
    std::string _savedCatInstanceId;
    // For frames and name tags alike, 0 means that none is worn.
    int _pendingFrameId = 0;
    int _savedFrameId = 0;
    int _pendingNicknameThemeId = 0;
    int _savedNicknameThemeId = 0;
    // OnHide sets this back to the cat tab, so the next show does not clear red dots as if a
    // cosmetic tab were being left.
    ProfileTab _currentTab = ProfileTab::Cat;
};

}  // namespace qm
