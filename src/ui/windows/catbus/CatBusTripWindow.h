#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/types/GameItem.h"
#include "town/rules/bus/CatBusTypes.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class CatBusCandidateCell;
class CatBusSeatCell;
class CatBusTripLogCell;
class GameItemCell;
class ICatBusBoarding;
class Label;
class PlayerSaveData;
class ScrollView;
class Slider;
class TweenAnimation;
struct CatBusConfigData;

/// One bus through its whole trip. While it waits, the player seats five cats and sends it off; on the way it counts
/// down and tells what the cats find; back home it shows all of it, and the claim brings the flowers in. The trip
/// itself is the bus rules' and the town's cat bus system's; this only shows it and asks.
class CatBusTripWindow final : public UIWindow {
public:
    using DepartedCallback = std::function<void(int slotIndex)>;

    static constexpr float TimerRefreshIntervalSeconds = 1;
    static constexpr float DepartToastDurationSeconds = 2;

    /// After the push: `OnShow` has already run. `onDeparted` hears of a successful departure, after this has closed.
    void Setup(int slotIndex, DepartedCallback onDeparted);
    void Refresh();

    int SlotIndex() const { return _slotIndex; }
    std::optional<CatBusSlotState> RenderedState() const { return _renderedState; }
    bool IsTransactionRunning() const { return _isTransactionRunning; }
    const std::vector<Handle<CatBusSeatCell>>& SeatCells() const { return _seatCells; }
    const std::vector<Handle<CatBusCandidateCell>>& CandidateCells() const { return _candidateCells; }
    const std::vector<Handle<CatBusTripLogCell>>& LogCells() const { return _logCells; }
    const std::vector<Handle<GameItemCell>>& FlowerCells() const { return _flowerCells; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void SubscribeBoarding();
    void UnsubscribeBoarding();
    const CatBusConfigData* ReadyConfig(const PlayerSaveData*& save) const;
    std::vector<std::string> SeatedInstanceIds() const;

    void ApplyStateSections(CatBusSlotState state);
    void RefreshTitle();
    void ApplyRandomDriverLine();
    void RefreshButtons();

    // Boarding
    void RefreshBoarding(const PlayerSaveData& save, const CatBusConfigData& config);
    void UnseatCatsNoLongerOwned(const PlayerSaveData& save);
    void EnsureSeatCells(int seatCount);
    void RefreshCandidateCells(const PlayerSaveData& save, const std::vector<std::string>& seated);
    bool MatchesCandidateCells() const;
    void RebuildCandidateCells(const std::vector<std::string>& seated);
    void OnCandidateSelected(const std::string& catInstanceId);
    void OnSeatUnseatClicked(const std::string& catInstanceId);
    void OnRandomPickButtonClicked();
    void OnSeatsChanged();
    bool MayChangeSeats() const;

    // Departure
    void OnDepartButtonClicked();
    Task<> OpenDepartWarnAsync(int maxPushOut);
    Task<> ConfirmDepartAsync();
    Task<> DepartAsync(bool wasWarned);
    void ShowDepartToast() const;

    // On the way and back home
    void RefreshProgress(const PlayerSaveData& save, std::int64_t now);
    void RefreshTripContents(const PlayerSaveData& save, std::int64_t now, bool forceRebuild);
    void RefreshFlowerCells(const PlayerSaveData& save, std::int64_t now, bool forceRebuild);
    bool RefreshLogCells(const PlayerSaveData& save, std::int64_t now, bool forceRebuild);
    void RefreshPassengerSeats(const PlayerSaveData& save, int seatCount);
    bool HasRevealedTangledLog(const CatSaveRecord& cat) const;
    void RefreshAllReturned(const PlayerSaveData& save);

    // Claim
    void OnClaimButtonClicked();
    Task<> ClaimAsync();
    std::array<Vec2, 3> CaptureFlowerScreenPositions() const;
    static void PlayFlowerCollectEffects(const ClaimResult& result, const std::array<Vec2, 3>& starts);
    static Task<> ShowPushedOutNoticeAsync(int count);

    void CloseSelf();
    void DestroyCells();

    Handle<Button> _closeButton;
    Handle<Label> _titleText;
    Handle<Label> _statusText;
    Handle<Label> _subtitleText;
    Handle<TweenAnimation> _busShakeAnimation;
    Handle<SceneObject> _busSmokeRoot;
    Handle<SceneObject> _seatCellRoot;
    Handle<CatBusSeatCell> _seatCellPrefab;
    Handle<SceneObject> _boardingSectionRoot;
    Handle<Label> _driverLineText;
    Handle<Label> _seatCountText;
    Handle<SceneObject> _candidateListContent;
    Handle<CatBusCandidateCell> _candidateCellPrefab;
    Handle<Button> _randomPickButton;
    Handle<Button> _departButton;
    Handle<SceneObject> _progressSectionRoot;
    Handle<Label> _remainingTimeText;
    Handle<Slider> _progressSlider;
    Handle<SceneObject> _flowerSectionRoot;
    Handle<GameItemCell> _flowerCellPrefab;
    Handle<SceneObject> _flowerCellRoot;
    Handle<SceneObject> _flowerEmptyRoot;
    Handle<SceneObject> _logSectionRoot;
    Handle<ScrollView> _logScrollRect;
    Handle<SceneObject> _logContent;
    Handle<CatBusTripLogCell> _logCellPrefab;
    Handle<SceneObject> _logEmptyRoot;
    Handle<Button> _claimButton;
    Handle<SceneObject> _allReturnedRoot;

    std::vector<Handle<CatBusSeatCell>> _seatCells;
    std::vector<Handle<CatBusCandidateCell>> _candidateCells;
    std::vector<Handle<CatBusTripLogCell>> _logCells;
    std::vector<Handle<GameItemCell>> _flowerCells;
    std::vector<FlowerColor> _flowerCellColors;
    /// Refilled on each look; a trip's log is never kept from one look to the next.
    std::vector<CatBusTripLogEntry> _logEntries;
    RecordList<CatSaveRecord> _candidateBuffer;

    Handle<ICatBusBoarding> _boarding;
    int _slotIndex = -1;
    std::optional<CatBusSlotState> _renderedState;
    int _renderedLogEntryCount = -1;
    int _renderedFlowerUnitCount = -1;
    DepartedCallback _onDeparted;
    bool _isTransactionRunning = false;
    bool _shouldRebindCandidates = false;
    /// Unseating what is no longer owned raises seat changes, which the face is already drawing.
    bool _isPruningSeats = false;
    float _timerRefreshElapsed = 0;
};

}  // namespace qm
