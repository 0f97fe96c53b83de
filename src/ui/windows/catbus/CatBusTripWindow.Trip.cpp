// The trip window's departure, the way there and back, and the claim.
#include <algorithm>

#include "core/Log.h"
#include "core/time/TimeSpan.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "town/bus/ICatBusBoarding.h"
#include "town/rules/bus/CatBusClock.h"
#include "town/rules/bus/CatBusLogic.h"
#include "ui/cats/CatBusUiUtil.h"
#include "ui/cells/GameItemCell.h"
#include "ui/collect/CollectEffectManager.h"
#include "ui/dialogs/ConfirmWindow.h"
#include "ui/dialogs/SystemMessageWindow.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/TimeFormatUtil.h"
#include "ui/windows/catbus/CatBusTripCells.h"
#include "ui/windows/catbus/CatBusTripWindow.h"

namespace qm {

// Departure

void CatBusTripWindow::OnDepartButtonClicked() {
    // Leads to a departure by one of two ways: straight on, or through a warning when this trip
    // could overfill the queue of missing cats and push some out. Both end in DepartAsync, which
    // is told whether the player was warned.
    if (!MayChangeSeats()) return;
    const PlayerSaveData* save = nullptr;
    const CatBusConfigData* config = ReadyConfig(save);
    if (!config) return;
    const int missing = GameLogic::CatBus().GetMissingCount(*save);
    const int boarding = static_cast<int>(_boarding->GetSeatedInstanceIds(_slotIndex).size());
    if (CatBusLogic::ShouldWarnPushOut(missing, boarding, config->MissingQueueCapacity)) {
        OpenDepartWarnAsync(CatBusLogic::CalculateMaxPushOut(missing, boarding, config->MissingQueueCapacity)).Forget();
    } else {
        DepartAsync(false).Forget();
    }
}

// When no dialog opens, nothing departs and the seats stay as they are.
Task<> CatBusTripWindow::OpenDepartWarnAsync(int maxPushOut) {
    const auto dialog =
        co_await ConfirmWindow::TryOpenAsync(Localize("UI/CatBus/DepartWarn/Body", {{"COUNT", maxPushOut}}));
    // Cancel closes the dialog by itself and leaves the seats as they are.
    if (dialog) dialog->OnConfirmClicked.Subscribe(this, [this] { ConfirmDepartAsync().Forget(); });
}

Task<> CatBusTripWindow::ConfirmDepartAsync() {
    // The dialog has to leave the stack first: DepartAsync closes this window with PopIfTop, and a
    // dialog above it would be in the way.
    co_await ConfirmWindow::PopIfTopAsync();
    co_await DepartAsync(true);
}

Task<> CatBusTripWindow::DepartAsync(bool wasWarned) {
    const PlayerSaveData* save = nullptr;
    // Checked again because time has passed since the press when a dialog came between. No
    // co_await stands between this test and setting the flag, so a second call finds the flag set
    // and returns.
    if (_isTransactionRunning || !_boarding || !ReadyConfig(save)) co_return;
    _isTransactionRunning = true;
    RefreshButtons();
    // Its own pop hides this window, which forgets its callback; the departure keeps the one it began with.
    const int slotIndex = _slotIndex;
    const DepartedCallback onDeparted = _onDeparted;
    const Handle<ICatBusBoarding> boarding = _boarding;
    const DepartResult result = co_await boarding->DepartAsync(slotIndex, wasWarned);
    // Cleared before either outcome is drawn, since RefreshButtons reads it.
    _isTransactionRunning = false;
    if (!result.IsSuccess()) {
        Log::Warning("[CatBusTripWindow] 출발 실패: {}", EnumName(result.Failure));
        Refresh();
        // Refresh returns before it reaches the buttons when there is no save or config, so they
        // are brought up to date here in any case.
        RefreshButtons();
        co_return;
    }
    // The UI may have been torn down, or this window hidden, during the wait, so both are tested.
    if (UIManager::HasInstance() && IsVisible()) co_await PopIfTop();
    if (onDeparted) onDeparted(slotIndex);
    ShowDepartToast();
}

void CatBusTripWindow::ShowDepartToast() const {
    const Color color = _subtitleText ? _subtitleText->Color() : Colors::White;
    SystemMessageWindow::ShowMessageAsync(Localize("UI/CatBus/Description"), color, DepartToastDurationSeconds, true)
        .Forget();
}

// On the way and back home

void CatBusTripWindow::RefreshProgress(const PlayerSaveData& save, std::int64_t now) {
    const CatBusLogic& bus = GameLogic::CatBus();
    if (_remainingTimeText) {
        const auto remaining = static_cast<double>(bus.GetRemainingSeconds(save, _slotIndex, now));
        _remainingTimeText->SetText(TimeFormatUtil::FormatRemainingTime(TimeSpan::FromSeconds(remaining)));
    }
    // Without notify, so that moving the slider from here doesn't raise its value-changed
    // listeners.
    if (_progressSlider) _progressSlider->SetValueWithoutNotify(bus.GetTripProgress(save, _slotIndex, now));
}

// The order matters: RefreshLogCells brings _logEntries up to date, and the seats then look in it
// for tangled cats. For the same reason the seats are redrawn only on a forced rebuild or when the
// log has changed.
void CatBusTripWindow::RefreshTripContents(const PlayerSaveData& save, std::int64_t now, bool forceRebuild) {
    RefreshFlowerCells(save, now, forceRebuild);
    const bool logChanged = RefreshLogCells(save, now, forceRebuild);
    if (forceRebuild || logChanged) {
        if (const CatBusConfigData* config = GameLogic::CatBus().GetConfig())
            RefreshPassengerSeats(save, config->SeatCount);
    }
}

void CatBusTripWindow::RefreshFlowerCells(const PlayerSaveData& save, std::int64_t now, bool forceRebuild) {
    const FlowerCounts revealed = GameLogic::CatBus().GetRevealedFlowers(save, _slotIndex, now);
    const int count = revealed.Total();
    // Only the total is compared. With 3 flowers drawn and 4 revealed the cells are rebuilt; with
    // 3 still revealed nothing is touched.
    if (!forceRebuild && count == _renderedFlowerUnitCount) return;
    DestroyObjects(_flowerCells);
    // _flowerCellColors runs parallel to _flowerCells: entry i is the colour of cell i, and
    // CaptureFlowerScreenPositions relies on it. Clear and fill the two together.
    _flowerCellColors.clear();
    _renderedFlowerUnitCount = count;
    if (_flowerCellPrefab && _flowerCellRoot) {
        for (const FlowerColor color : CatBusTripCells::FlowerColors) {
            if (revealed[color] <= 0) continue;
            _flowerCells.push_back(
                CatBusTripCells::MakeFlowerCell(_flowerCellPrefab, _flowerCellRoot, color, revealed[color]));
            _flowerCellColors.push_back(color);
        }
    }
    SetActive(_flowerCellRoot, !_flowerCells.empty());
    SetActive(_flowerEmptyRoot, _flowerCells.empty());
}

bool CatBusTripWindow::RefreshLogCells(const PlayerSaveData& save, std::int64_t now, bool forceRebuild) {
    // Rebuilt from the trip's seed on every look, so that the same trip always tells the same story.
    _logEntries = GameLogic::CatBus().GetRevealedTripLog(save, _slotIndex, now);
    const int count = static_cast<int>(_logEntries.size());
    if (!forceRebuild && count == _renderedLogEntryCount) return false;
    DestroyObjects(_logCells);
    _renderedLogEntryCount = count;
    CatBusTripCells::FillTripLog(_logCellPrefab, _logContent, _logScrollRect, _logEntries, _logCells);
    SetActive(_logEmptyRoot, _logCells.empty());
    return true;
}

void CatBusTripWindow::RefreshPassengerSeats(const PlayerSaveData& save, int seatCount) {
    EnsureSeatCells(seatCount);
    const auto slot = CatBusLogic::TryGetSlot(save, _slotIndex);
    for (std::size_t i = 0; i < _seatCells.size(); ++i) {
        // Four seats and two passengers give cats in seats 0 and 1 and null, drawn as empty, in
        // seats 2 and 3. When the slot isn't found, all the seats are empty.
        const CatSaveRecord* cat = slot && i < slot->Passengers.size() ? slot->Passengers[i]->Cat.get() : nullptr;
        // A cat that will go missing looks like the others until the log has told of it.
        _seatCells[i]->BindDisplayOnly(cat, cat && HasRevealedTangledLog(*cat));
    }
}

bool CatBusTripWindow::HasRevealedTangledLog(const CatSaveRecord& cat) const {
    return std::ranges::any_of(_logEntries, [&cat](const CatBusTripLogEntry& entry) {
        return entry.Kind == CatBusTripLogKind::Tangled && entry.Cat && entry.Cat->CatInstanceId == cat.CatInstanceId;
    });
}

void CatBusTripWindow::RefreshAllReturned(const PlayerSaveData& save) {
    const auto slot = CatBusLogic::TryGetSlot(save, _slotIndex);
    // all_of is true for an empty list, so a trip without passengers is ruled out first; otherwise
    // it would count as all returned.
    const bool allReturned = slot && !slot->Passengers.empty() &&
                             std::ranges::all_of(slot->Passengers, [](const auto& p) { return p->IsReturned; });
    SetActive(_allReturnedRoot, allReturned);
}

// Claim

void CatBusTripWindow::OnClaimButtonClicked() {
    if (_isTransactionRunning || !_boarding || _renderedState != CatBusSlotState::Arrived) return;
    const PlayerSaveData* save = nullptr;
    if (ReadyConfig(save)) ClaimAsync().Forget();
}

Task<> CatBusTripWindow::ClaimAsync() {
    _isTransactionRunning = true;
    RefreshButtons();
    // Taken before the claim, while the flowers are on screen; once the slot is idle again,
    // Refresh hides their section.
    const std::array<Vec2, 3> starts = CaptureFlowerScreenPositions();
    const Handle<ICatBusBoarding> boarding = _boarding;
    const ClaimResult result = co_await boarding->ClaimArrivalAsync(_slotIndex);
    _isTransactionRunning = false;
    if (!result.IsSuccess()) {
        Log::Warning("[CatBusTripWindow] 수령 실패: {}", EnumName(result.Failure));
        Refresh();
        co_return;
    }
    // If the slot is no longer usable once idle, this closes the window; the effects and the
    // notice below still follow.
    Refresh();
    PlayFlowerCollectEffects(result, starts);
    if (!result.PushedOut.empty()) ShowPushedOutNoticeAsync(static_cast<int>(result.PushedOut.size())).Forget();
}

std::array<Vec2, 3> CatBusTripWindow::CaptureFlowerScreenPositions() const {
    std::array<Vec2, 3> starts;
    // A colour without a cell starts from the middle of the window. The array is indexed by the
    // colour's numeric value, so those values must stay within 0 to 2.
    starts.fill(WindowRect().ScreenBounds().Center());
    for (std::size_t i = 0; i < _flowerCells.size(); ++i) {
        if (_flowerCells[i])
            starts[static_cast<std::size_t>(_flowerCellColors[i])] =
                _flowerCells[i]->GetComponent<UIRect>()->ScreenBounds().Center();
    }
    return starts;
}

void CatBusTripWindow::PlayFlowerCollectEffects(const ClaimResult& result, const std::array<Vec2, 3>& starts) {
    if (!CollectEffectManager::HasInstance()) return;
    for (const FlowerColor color : CatBusTripCells::FlowerColors) {
        // The amounts come from the claim's result, not from the cells that were shown, so a
        // colour that had no cell still flies, from the window's middle.
        const int amount = result.GetFlowerAmount(color);
        if (amount <= 0) continue;
        CollectEffectManager::Instance()->PlayCollectEffect(GameItem{ToGameItemType(color), amount, GameItem::NoIndex},
                                                            starts[static_cast<std::size_t>(color)]);
    }
}

Task<> CatBusTripWindow::ShowPushedOutNoticeAsync(int count) {
    // A notice closes itself; popping it as well would close this window beneath it.
    const auto dialog =
        co_await ConfirmWindow::TryOpenAsync(Localize("UI/CatBus/Result/PushedOut", {{"COUNT", count}}));
    if (dialog) dialog->SetSingleConfirmMode(true);
}

}  // namespace qm
