#pragma once

#include <cstdint>
#include <vector>

#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class CatBusTripIconCell;
class Label;
class PlayerSaveData;
class RedDotContainer;

/// The cat bus's front door: each bus the player may use just now, waiting, on its way or back; the missing cats; and
/// how long the bus pass still runs. A bus that has come back opens its trip by itself.
class CatBusWindow final : public UIWindow {
public:
    static constexpr float TimerRefreshIntervalSeconds = 1;
    static constexpr const char* CatBusGuideWindowPrefab = "CatBusGuideWindow";

    void Refresh();
    /// The trip window's word that a bus of `slotIndex` has left.
    void OnTripDeparted(int slotIndex);

    const std::vector<Handle<CatBusTripIconCell>>& TripIconCells() const { return _tripIconCells; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnPostShow() override;
    void OnHide() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    static bool IsSlotListed(const PlayerSaveData& save, int slotIndex, bool isPackageActive, std::int64_t now);
    bool HasTripStateChanged(const PlayerSaveData& save, std::int64_t now) const;
    void RebuildTripIconCells(const PlayerSaveData& save, std::int64_t now);
    void RefreshPackageRemainingBanner(const PlayerSaveData& save, std::int64_t now);
    Handle<CatBusTripIconCell> FindTripIconCell(int slotIndex) const;
    static int FindArrivedSlotIndex(const PlayerSaveData& save, std::int64_t now);
    void ClearTripIconCells();

    void OnTripIconClicked(int slotIndex);
    Task<> OpenTripWindowAsync(int slotIndex);
    void TryShowFirstEntryGuide();
    void TryOpenArrivedTripOnEntry();

    Handle<Button> _closeButton;
    Handle<Button> _guideButton;
    Handle<Button> _missingListButton;
    Handle<RedDotContainer> _missingListRedDot;
    Handle<SceneObject> _tripListRoot;
    Handle<SceneObject> _tripListContent;
    Handle<CatBusTripIconCell> _tripIconCellPrefab;
    Handle<Button> _paintWorkshopButton;
    Handle<SceneObject> _packageRemainingBanner;
    Handle<Label> _packageRemainingText;

    std::vector<Handle<CatBusTripIconCell>> _tripIconCells;
    float _timerRefreshElapsed = 0;
};

}  // namespace qm
