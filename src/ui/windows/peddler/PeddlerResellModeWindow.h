#pragma once

#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/Event.h"
#include "data/savedata/town/TownSaveDomain.h"
#include "data/savedata/town/TownTilePlacementSaveRecord.h"
#include "engine/templates/Template.h"
#include "logic/GameLogic.h"
#include "logic/peddler/PeddlerLogic.h"
#include "town/cats/touch/ITileObjectPicker.h"
#include "ui/stack/UIWindow.h"
#include "ui/windows/townmodes/TownModeLayerTabs.h"

namespace qm {

class Button;
class Camera;
class Image;
class ITownPlacement;
class Label;
class PeddlerResellPriceLabel;
class ResourcePanel;
class TutorialArrowIndicator;

/// When the resale mode chooses its price labels again: at most every 0.2 s of unscaled time, and only once the camera
/// has moved or zoomed by 0.35 world units since the last choice.
class PriceLabelCameraWatch {
public:
    static constexpr double CheckIntervalSeconds = 0.2;
    static constexpr float ChangeThreshold = 0.35f;

    bool ShouldRefresh(double unscaledNow, Vec3 cameraPosition, float orthoSize);

private:
    Vec3 _lastPosition{0};
    float _lastOrthoSize = 0;
    double _nextCheckTime = 0;
};

/// The peddler's resale mode over the town: price labels float over what he would buy, a tap selects an object and the
/// panel says what it fetches (or why he will not take it), and selling it takes one confirmation. The arrows walk the
/// selection across the screen. Bubbles hide and unsellable objects fade while the mode lasts.
class PeddlerResellModeWindow final : public UIWindow, public ITileObjectPicker {
public:
    using Placement = TownTilePlacementSaveRecord;

    static constexpr int MaxVisiblePriceLabels = 20;
    static constexpr Seconds ToastDurationSeconds = 2;
    static constexpr Vec2 NorthEastScreenDirection{0.70710677f, 0.70710677f};
    static constexpr float TargetNavigationMinProjectionPixels = 1;
    static constexpr Vec3 DefaultTutorialTargetMarkerOffset{0, 0.75f, 0};

    struct PriceLabelCandidate {
        std::string InstanceId;
        Vec3 CenterWorld{0};
        int Price = 0;
        float ScreenDistanceSqr = 0;
        Vec3Int Origin{0};
    };

    TileObjectLayer ActiveLayer() const override { return _activeLayer; }
    void SelectTileObject(const std::string& instanceId) override;
    void OnGroundTapped() override;
    const std::optional<std::string>& SelectedInstanceId() const { return _selectedInstanceId; }

    /// The sellable placements of `layer`, each with its price and its distance from the screen's centre (0 without a
    /// camera), the nearest `MaxVisiblePriceLabels` first. `candidates` is reused.
    static void ChoosePriceLabelCandidates(const RecordList<Placement>& placements, TileObjectLayer layer,
                                           const ITownPlacement& placement, const Camera* camera, Vec2 screenSize,
                                           std::vector<PriceLabelCandidate>& candidates);
    /// The placement of `layer` that the arrows go to from `from` along `direction` (screen pixels): the nearest one
    /// ahead, or else the one farthest behind, so that the walk wraps round. `screenPosition` gives none for a
    /// placement that is not on screen.
    template <class ScreenPosition>
    static const Placement* FindNavigationTarget(const RecordList<Placement>& placements, const Placement& from,
                                                 Vec2 direction, TileObjectLayer layer, ScreenPosition screenPosition);
    /// The object of the resale tutorial: the first sellable 1027 below level 2.
    static const Placement* FindTutorialTarget(const RecordList<Placement>& placements);

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnFocus() override;
    void OnHide() override;
    void Update() override;
    void OnDestroy() override;

    // The mode, the selection and the sale.
    static std::shared_ptr<Placement> FindPlacement(std::string_view instanceId);
    static TileObjectLayer ResolveLayer(int tileObjectId);
    void HandlePlayerDataChanged();
    void ApplyLayerGhost() const;
    void TrySwitchLayer(TileObjectLayer layer);
    void RefreshSelectionPanel();
    void ShowSelection(bool isSelected);
    void ClearSelection();
    void RefreshArrowButtons();
    void RefreshSellTutorialArrow(bool canSell);
    void RefreshResourcePanel();
    void FocusCameraOn(const Placement* placement, std::string_view instanceId) const;
    void MoveSelectionToward(Vec2 direction);
    void OnExitButtonClicked();
    void OnSellButtonClicked();
    Task<> OpenResellConfirmAsync(std::string instanceId);
    Task<> ExecuteResellAfterConfirmAsync(std::string instanceId);
    void ExecuteResell(const std::string& instanceId);
    static void RemoveFromWorld(Vec3Int origin, TileObjectLayer layer);
    static void PlayResellCollectEffect(int tileObjectId, Vec3Int origin, int paidCoins);
    /// `about` is the card that it speaks of, if any: the notice goes with it.
    static void ShowToast(std::string message, ObjectRef about = {});
    static std::string BlockedTerm(PeddlerResellBlockReason reason);
    Task<> MoveToShopWindowAsync();

    // PeddlerResellModeWindow.Labels.cpp
    void RefreshPriceLabels();
    void HidePriceLabels();
    void ClearPriceLabels();
    Handle<PeddlerResellPriceLabel> AcquirePriceLabel(const std::string& instanceId);
    void ReleasePriceLabel(const Handle<PeddlerResellPriceLabel>& label);
    /// Lifts each shown label off the piece it prices and moves the labels apart, the nearest the screen's centre
    /// keeping their places first.
    void ArrangePriceLabels();
    /// All that the lesson's arrow covers on the screen; empty while it does not show.
    Rect TutorialMarkerBounds() const;

    // PeddlerResellModeWindow.Entry.cpp
    void HandlePendingRewardAdded();
    Task<> RunEntryPlacementAndTutorialGuideAsync();
    Task<> ProcessResellTutorialGuideAsync(bool didFocusPlacement);
    void RefreshTutorialTargetMarker();
    void ClearTutorialTargetMarker();

    Handle<ResourcePanel> _resourcePanel;
    Handle<SceneObject> _selectionPanel;
    Handle<Image> _selectionIcon;
    Handle<Label> _selectionNameText;
    Handle<Label> _sellLabelText;
    Handle<Label> _selectionBlockedText;
    Handle<Button> _sellButton;
    Handle<Button> _southWestTargetButton;
    Handle<Button> _northEastTargetButton;
    TemplateRef _priceLabel;
    Handle<SceneObject> _unselectedGuide;
    Handle<Button> _shopMoveButton;
    Handle<Button> _exitButton;
    Handle<Button> _guideButton;
    TemplateRef _tutorialTargetMarkerPrefab;
    Vec3 _tutorialTargetMarkerOffset = DefaultTutorialTargetMarkerOffset;
    Handle<TutorialArrowIndicator> _sellTutorialArrowIndicator;
    TownModeLayerTabs _layerTabs;

    TileObjectLayer _activeLayer = TileObjectLayer::Object;
    std::optional<std::string> _selectedInstanceId;
    bool _isClosing = false;
    /// Held against the document that was loaded when the mode opened.
    Subscription _playerDataChanges;

    std::map<std::string, Handle<PeddlerResellPriceLabel>, std::less<>> _priceLabelByInstanceId;
    std::unordered_set<std::string> _livePriceLabelBuffer;
    std::vector<std::string> _deadPriceLabelBuffer;
    std::vector<PriceLabelCandidate> _priceLabelCandidateBuffer;
    std::vector<Handle<PeddlerResellPriceLabel>> _priceLabelPool;
    PriceLabelCameraWatch _priceLabelCameraWatch;

    bool _isProcessingEntryPlacement = false;
    bool _wereLabelsSteppedAside = false;
    bool _arePriceLabelsToArrange = false;
    /// The lesson's arrow as the labels last kept off it.
    Rect _arrangedMarkerBounds;
    bool _hasFocusedTutorialTarget = false;
    Handle<SceneObject> _spawnedTutorialTargetMarker;
};

template <class ScreenPosition>
const PeddlerResellModeWindow::Placement* PeddlerResellModeWindow::FindNavigationTarget(
    const RecordList<Placement>& placements, const Placement& from, Vec2 direction, TileObjectLayer layer,
    ScreenPosition screenPosition) {
    const std::optional<Vec2> origin = screenPosition(from);
    if (!origin) return nullptr;
    const Placement* ahead = nullptr;
    const Placement* behind = nullptr;
    float aheadDistanceSqr = 0;
    float behindProjection = 0;
    for (const auto& candidate : placements) {
        if (candidate->InstanceId.empty() || candidate->InstanceId == from.InstanceId) continue;
        if (ResolveLayer(candidate->TileObjectId) != layer || !GameLogic::Peddler().CanResell(*candidate)) continue;
        const std::optional<Vec2> position = screenPosition(*candidate);
        if (!position) continue;
        const Vec2 offset = *position - *origin;
        const float projection = glm::dot(direction, offset);
        if (projection > TargetNavigationMinProjectionPixels) {
            const float distanceSqr = glm::dot(offset, offset);
            if (!ahead || distanceSqr < aheadDistanceSqr) ahead = candidate.get(), aheadDistanceSqr = distanceSqr;
        } else if (!behind || projection < behindProjection) {
            behind = candidate.get(), behindProjection = projection;
        }
    }
    return ahead ? ahead : behind;
}

}  // namespace qm
