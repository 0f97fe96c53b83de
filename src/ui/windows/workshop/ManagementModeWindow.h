#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/Event.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/savedata/town/TownTilePlacementSaveRecord.h"
#include "engine/templates/Template.h"
#include "town/cats/touch/ITileObjectPicker.h"
#include "ui/stack/UIWindow.h"
#include "ui/windows/townmodes/NearestActionablePiece.h"
#include "ui/windows/workshop/TownModeCameraFocus.h"

namespace qm {

class Button;
class CanvasGroup;
class Image;
class Label;
class ManagementModeStatCell;
class ManagementModeUpgradingCell;
class PlayerSaveData;
class Random;
class Slider;

/// The moles' management mode over the town. A tap selects a placed object: the view shows its level and figures,
/// previews and starts an upgrade for its coin cost, and while the moles work counts down the time with a price to
/// finish it now in gems. Without a selection it lists the upgrades under way, the free builders and the cheapest
/// upgrade on offer. Objects the moles cannot work on fade, and the bubbles hide, while the mode lasts.
class ManagementModeWindow final : public UIWindow, public ITileObjectPicker {
public:
    using Placement = TownTilePlacementSaveRecord;

    enum class ViewState : std::int32_t { Unselected = 0, TileObject = 1, UpgradePreview = 2, Upgrading = 3 };

    static constexpr Color QuickUpgradeAffordableColor = Color::FromBytes({17, 19, 26, 255});
    static constexpr Color QuickUpgradeInsufficientColor = Color::FromBytes({186, 29, 15, 255});
    static constexpr float RemainTimeTickSeconds = 1;

    struct QuickUpgradeTarget {
        std::shared_ptr<TownTilePlacementSaveRecord> Target;
        int Cost = 0;
    };

    void SelectTileObject(const std::string& instanceId) override;
    void OnGroundTapped() override;

    ViewState CurrentViewState() const { return _viewState; }
    const std::optional<std::string>& SelectedInstanceId() const { return _selectedInstanceId; }
    /// The chance behind the quick upgrade's pick; the engine's own unless a test gives one.
    void SetRandom(Random& random) { _random = &random; }

    /// The cheapest coin upgrade that a free builder could start: `offered` stays while it is among the cheapest,
    /// else one of them is drawn. None when no builder is free.
    static std::optional<QuickUpgradeTarget> ResolveQuickUpgradeTarget(const PlayerSaveData& save,
                                                                       const std::optional<std::string>& offered,
                                                                       Random& random);
    /// Builders not at work, by the stored states.
    static int CountFreeBuilders(const PlayerSaveData& save);
    /// The soonest end among the upgrades under way; the first in the list on a tie.
    static std::shared_ptr<Placement> FindSoonestUpgrade(const PlayerSaveData& save);
    /// The upgrades under way by the stored states, soonest first.
    static std::vector<std::shared_ptr<Placement>> CollectUpgrading(const PlayerSaveData& save);

    /// None for an empty id or one that is not placed.
    static std::shared_ptr<Placement> FindPlacement(const PlayerSaveData& save, std::string_view instanceId);
    /// A placement that the workshop has not yet looked at is shown and priced as the first level.
    static int DisplayLevel(const Placement& placement) { return std::max(placement.Level, 1); }

    static std::string ResolveTileObjectName(int tileObjectId);
    /// The icon of the object at its level: "<icon>_level<N>" where that is drawn, its one icon otherwise.
    static std::string ResolveLevelIconPath(int tileObjectId, int level);
    static std::string ResolveTileObjectNameWithLevel(int tileObjectId, int level, bool useNewline);

private:
    struct StatEntry {
        TileObjectStatType Type;
        int Current;
        std::optional<int> Next;
        int Max;
    };

    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    void Update() override;
    static std::optional<ActionablePiece> FindNearestManageablePiece();
    void PointTheWayToAManageablePiece();
    void GoToNearestManageablePiece();
    void OnDestroy() override;

    // The view.
    void SetViewState(ViewState state);
    void RefreshSelectedView();
    bool RefreshTileObjectView(const Placement& placement, bool isUpgrading);
    void RefreshStatCells(const Placement& placement, const TileObjectLevelData& currentRow, bool showDelta);
    void RefreshUpgradingList();
    void RefreshBuilderStatus();
    void RefreshQuickUpgrade();
    void RefreshGemPrice(std::int64_t remaining);
    void TickSelectedRemainTime();
    void ShowInfoPanel(bool visible);
    void HandlePlayerDataChanged();
    void ApplyGhost() const;
    void ClearSelectionAndZoomOut();
    std::shared_ptr<Placement> FindSelected() const;

    // The buttons and their dialogs.
    void OnCloseButtonClicked();
    void OnUpgradeButtonClicked();
    void OnUpgradeConfirmButtonClicked();
    void OnDemolishButtonClicked();
    void OnImmCompleteButtonClicked();
    void OnQuickUpgradeButtonClicked();
    /// Whether the coins or gems are short, in which case the shop has been offered.
    static bool TryPromptInsufficientUpgradeCost(const PlayerSaveData& save, const Placement& placement);
    void StartUpgradeOrOfferBuilder(const std::string& instanceId);
    Task<> OpenBuildersBusyModalAsync(std::string targetInstanceId);
    Task<> ShortenThenStartUpgradeAsync(std::string soonestInstanceId, std::string targetInstanceId, int price);
    Task<> OpenImmCompleteModalAsync(std::string instanceId);
    Task<> ShortenUpgradeAsync(std::string instanceId, int price);
    Task<> OpenQuickUpgradeModalAsync(std::string instanceId);
    Task<> ExecuteQuickUpgradeAsync(std::string instanceId);
    Task<> OpenDemolishWindowAsync(std::string instanceId);
    /// After shortening failed: the gem shop when gems are short of the price, else the view as it now stands.
    void HandleShortenFailure(int price);

    Handle<Label> _titleText;
    Handle<Button> _closeButton;
    Handle<SceneObject> _unselectedView;
    Handle<SceneObject> _tileObjectView;
    Handle<CanvasGroup> _infoPanel;
    Handle<Label> _selectGuideText;
    Handle<SceneObject> _upgradingListContainer;
    TemplateRef _upgradingCellPrefab;
    Handle<SceneObject> _upgradingSectionObject;
    Handle<Button> _quickUpgradeButton;
    Handle<Image> _quickUpgradeIconFront;
    Handle<Label> _quickUpgradeCostText;
    Handle<Label> _tileObjectNameText;
    Handle<Label> _levelText;
    Handle<Slider> _levelProgress;
    Handle<Slider> _levelProgressPreview;
    TemplateRef _statCellPrefab;
    Handle<SceneObject> _statCellContainer;
    Handle<Button> _upgradeButton;
    Handle<Label> _upgradeCostText;
    Handle<Button> _upgradeConfirmButton;
    Handle<Label> _upgradeConfirmCostText;
    Handle<Button> _demolishButton;
    Handle<SceneObject> _upgradingGroup;
    Handle<Label> _remainTimeText;
    Handle<Button> _immCompleteButton;
    Handle<Label> _immCompletePriceText;
    Handle<Label> _builderStatusText;

    ViewState _viewState = ViewState::Unselected;
    Handle<SceneObject> _wayArrow;
    double _nextWayCheckTime = 0;
    static constexpr double WayCheckIntervalSeconds = 0.2;
    std::optional<std::string> _selectedInstanceId;
    Subscription _playerDataChanges;
    float _remainTimeTickAccumulator = 0;
    std::optional<std::string> _quickUpgradeInstanceId;
    int _quickUpgradeIconTileObjectId = -1;
    TownModeCameraFocus _cameraFocus;
    Random* _random = nullptr;

    std::vector<Handle<ManagementModeUpgradingCell>> _spawnedUpgradingCells;
    std::vector<Handle<ManagementModeStatCell>> _spawnedStatCells;
    std::vector<StatEntry> _statBuffer;
};

/// Asks whether to take an object down, with its icon, name and level. The mode's demolish button stays hidden.
class ManagementModeDemolishWindow final : public UIWindow {
public:
    struct PendingContext {
        std::string IconPath;
        std::string TileObjectName;
        int Level = 0;
    };

    Event<> OnConfirmClicked;

    /// What the next showing asks about.
    static void PrepareOpen(std::string iconPath, std::string tileObjectName, int level);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    void Cancel();
    void Confirm();

    Handle<Image> _tileObjectIcon;
    Handle<Label> _messageText;
    Handle<Button> _cancelButton;
    Handle<Button> _dimCancelButton;
    Handle<Button> _confirmButton;
};

}  // namespace qm
