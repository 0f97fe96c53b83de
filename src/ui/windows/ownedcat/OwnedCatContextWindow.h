#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "data/gamedata/rows/FeatureUnlockData.h"
#include "data/types/CatTypes.h"
#include "ui/stack/UIWindow.h"
#include "ui/windows/ownedcat/OwnedCatListView.h"

namespace qm {

class Button;
class PlayerSaveData;
class TextField;
struct CatSaveRecord;

/// Base of the tabs of the owned-cat screen (the town hall and the costumes): one cat in detail beside the list of
/// them all. It keeps the selection, which travels between the tabs, and the actions that the tabs share: stepping
/// through the cats, renaming one, meeting it in the town, the codex book and the shop. A tab fills its detail area in
/// `OnSelectedCatChanged`. Every reference is optional; a missing one switches its own feature off.
class OwnedCatContextWindow : public UIWindow {
public:
    struct Tab {
        const char* WindowId;
        FeatureType Feature;
    };
    /// The tabs, in the order of preference when the screen opens.
    static constexpr std::array<Tab, 2> TabOrder{
        {{WindowIds::TownHall, FeatureType::TownHall}, {WindowIds::CatSkin, FeatureType::CatSkin}}};
    /// The region whose unlock shows the codex book's button.
    static constexpr int CodexBookRegionIndex = 1;

    /// Opens the screen on the first open tab; a cat given is selected there, and none keeps the last selection.
    static Task<> OpenFirstUnlockedTabAsync(std::string catInstanceId);
    /// Opens the costume tab, on one slot if one is given, whatever the features say.
    static Task<> OpenCatSkinTabAsync(std::optional<CatSkinSlotType> slotType, std::string catInstanceId);
    static bool IsTabUnlocked(std::string_view windowId);
    /// The costume tab when no tab is open.
    static std::string_view ResolveFirstUnlockedTabWindowId();

protected:
    void Bind(Fields& fields) override;

    virtual OwnedCatSortMode ListSortMode() const { return OwnedCatSortMode::OwnedOrder; }
    virtual bool ShowNewRedDotOnList() const { return false; }
    virtual bool CanShowMeetCatButton() const { return !_selectedCatInstanceId.empty(); }
    virtual void OnContextInitialize() {}
    virtual void OnBeforeContextRebuild() {}
    virtual void OnContextShow() {}
    virtual void OnContextHide() {}
    /// Null when no cat is selected.
    virtual void OnSelectedCatChanged(const std::shared_ptr<CatSaveRecord>& cat) = 0;
    virtual std::string CodexBookWindowId() const { return WindowIds::CodexBook; }
    virtual Task<> OpenShopAsync();
    /// The costume tab brings a slot to the front; the others have no slots.
    virtual void ApplyInitialSlotTab(CatSkinSlotType /*slotType*/) {}
    /// An override calls this first.
    void OnDestroy() override;

    const Handle<OwnedCatListView>& CatListView() const { return _catListView; }
    const std::string& SelectedCatInstanceId() const { return _selectedCatInstanceId; }
    void RebuildCatList(bool autoScrollToSelected);
    void SelectCat(std::string_view catInstanceId, bool autoScroll);
    std::shared_ptr<CatSaveRecord> ResolveSelectedCat() const;
    /// Leaves the field alone while the player is typing in it.
    void SetCatName(std::string_view name);
    static std::string ResolveCatName(const CatSaveRecord& cat) { return OwnedCatListView::ResolveCatName(cat); }
    /// The loaded save, made ready for use; null before it is loaded.
    static PlayerSaveData* TryGetPlayerData();
    /// Pops every window above the main one. False when there is no stack, or a window would not go.
    static Task<bool> PopToMainWindowAsync();

private:
    void OnInitialize() final;
    void OnShow() final;
    void OnPostShow() final;
    void OnHide() final;

    void HandleListCellClicked(const std::string& catInstanceId);
    void NavigateAdjacent(int direction);
    void BeginRename();
    void HandleNameEndEdit(const std::string& text);
    void ApplyCatName(std::string_view text);
    Task<> ReleaseNameFieldNextFrame();
    Task<> MeetCatAsync(std::string catInstanceId);
    void RefreshBookButton(const PlayerSaveData* playerData);

    Handle<OwnedCatListView> _catListView;
    Handle<Button> _leftButton;
    Handle<Button> _rightButton;
    Handle<Button> _meetCatButton;
    Handle<Button> _bookButton;
    Handle<Button> _renameButton;
    Handle<Button> _shopButton;
    /// Shows the name, and edits it only between a press of the rename button and the end of that edit.
    Handle<TextField> _catNameInputField;

    std::string _selectedCatInstanceId;
    bool _isMeetingCat = false;
};

}  // namespace qm
