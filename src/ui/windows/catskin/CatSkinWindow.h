#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Enum.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "ui/windows/ownedcat/OwnedCatContextWindow.h"

namespace qm {

class Button;
class CatSkinCell;
class CatSkinSlotCell;
class CatSkinTabCell;
class TutorialArrowIndicator;
class UICatSpine;

QM_ENUM(CatSkinWindowEntry, Default, OwnedCatWindow, CatFocusWindow);

/// The costume tab of the owned-cat screen: the selected cat large, in what it wears, its four slots, a tab for each
/// slot and the costumes owned for the open one. A tap puts a costume on or takes it off.
class CatSkinWindow final : public OwnedCatContextWindow {
public:
    static constexpr std::array SlotOrder = CatSkinLogic::SlotDisplayOrder;
    static constexpr Color ToastTextColor{17 / 255.f, 19 / 255.f, 26 / 255.f, 1};
    static constexpr Seconds ToastDurationSeconds = 2;
    static constexpr const char* OneShotAnimationCandidates[] = {
        "behavior@paw_hit_1shot", "behavior@stretch_frontpaws_1shot", "behavior@paw_tap_loop",
        "behavior@hunting_ready_loop"};
    static constexpr int OneShotTrackIndex = 0;
    static constexpr const char* IdleLoopAnimation = "behavior@stand_loop";
    static constexpr int EquipCostumeTutorialIndex = 11;

    /// With the cat's instance id, after a costume went on or came off. It lasts the process: subscribe with an owner.
    static Event<const std::string&>& OnEquippedSkinsChanged();

    /// The first slot that has opened; the head when none has.
    static CatSkinSlotType DefaultTab();

    /// Opens on the default tab with the cat selected and in view.
    void BindCat(std::string catInstanceId, CatSkinWindowEntry entry);
    CatSkinSlotType ActiveTab() const { return _activeTab; }

private:
    void Bind(Fields& fields) override;
    void OnFocus() override;
    bool CanShowMeetCatButton() const override { return true; }
    void OnDestroy() override;
    void OnContextInitialize() override;
    void OnContextShow() override;
    void OnContextHide() override;
    void OnSelectedCatChanged(const std::shared_ptr<CatSaveRecord>& cat) override;
    std::string CodexBookWindowId() const override { return WindowIds::CodexBookCatSkin; }
    Task<> OpenShopAsync() override;
    void ApplyInitialSlotTab(CatSkinSlotType slotType) override;

    void Refresh();
    void RefreshSlots(const CatSaveRecord& cat);
    void RefreshTabs();
    void RefreshInventory(const std::shared_ptr<CatSaveRecord>& cat);
    void RefreshShopButton();
    void RefreshFaceSlotTutorialArrow();
    void DestroySkinCells();

    void HandleSlotClicked(CatSkinSlotType slotType);
    void HandleSkinClicked(int skinId);
    void ApplyPreview(const CatSaveRecord& cat);
    void PlayRandomReaction();

    Handle<Button> _backButton;
    Handle<UICatSpine> _uiCatSpine;
    Handle<Button> _catPreviewButton;
    std::vector<Handle<CatSkinSlotCell>> _slotCells;
    Handle<TutorialArrowIndicator> _faceSlotTutorialArrowIndicator;
    std::vector<Handle<CatSkinTabCell>> _tabCells;
    Handle<SceneObject> _skinCellContainer;
    Handle<CatSkinCell> _skinCellPrefab;
    Handle<SceneObject> _emptyInventoryObject;
    Handle<Button> _gotoShopButton;

    CatSkinWindowEntry _entry = CatSkinWindowEntry::Default;
    CatSkinSlotType _activeTab = CatSkinSlotType::Head;
    int _selectedSkinId = 0;
    std::vector<Handle<CatSkinCell>> _spawnedSkinCells;
    /// A second tap meanwhile would open the shop twice.
    bool _isOpeningShop = false;
};

}  // namespace qm
