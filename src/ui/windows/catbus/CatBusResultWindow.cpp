/*
 * Lays out the result of one claimed bus trip. Setup passes the ClaimResult through five
 * independent steps for the title, flowers, seats, pushed-out cats and trip log, each of which
 * renews its own cells and hides or shows its own section. That makes it possible to call Setup
 * again with another result. The spawned cells live until the next Setup replaces them or
 * OnDestroy clears them.
 */
#include "ui/windows/catbus/CatBusResultWindow.h"

#include <utility>

#include <fmt/format.h>

#include "core/Log.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "town/rules/bus/CatBusClock.h"
#include "town/rules/bus/CatBusLogic.h"
#include "ui/cells/GameItemCell.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/catbus/CatBusMissingCell.h"
#include "ui/windows/catbus/CatBusTripCells.h"

namespace qm {

QM_COMPONENT(CatBusResultWindow);

void CatBusResultWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_confirmButton", _confirmButton);
    fields.Required("_titleText", _titleText);
    fields.Optional("_logRoot", _logRoot);
    fields.Optional("_logScrollRect", _logScrollRect);
    fields.Optional("_logContent", _logContent);
    fields.Optional("_logCellPrefab", _logCellPrefab);
    fields.Optional("_logEmptyRoot", _logEmptyRoot);
    fields.Optional("_flowerCellPrefab", _flowerCellPrefab);
    fields.Optional("_flowerCellRoot", _flowerCellRoot);
    fields.Optional("_seatCellRoot", _seatCellRoot);
    fields.Optional("_seatCellPrefab", _seatCellPrefab);
    fields.Optional("_allReturnedText", _allReturnedText);
    fields.Optional("_pushedOutRoot", _pushedOutRoot);
    fields.Optional("_pushedOutText", _pushedOutText);
    fields.Optional("_pushedOutListContent", _pushedOutListContent);
    fields.Optional("_pushedOutCellPrefab", _pushedOutCellPrefab);
}

void CatBusResultWindow::OnInitialize() {
    _confirmButton->OnClick.Subscribe(this, [this] {
        // Confirming only closes the window; nothing here claims or changes the result that is on
        // display.
        if (UIManager::HasInstance()) PopIfTop().Forget();
    });
    SetActive(_flowerCellPrefab, false);
    SetActive(_seatCellPrefab, false);
    SetActive(_pushedOutCellPrefab, false);
    SetActive(_logCellPrefab, false);
}

void CatBusResultWindow::OnDestroy() {
    DestroyCells();
}

void CatBusResultWindow::Setup(const ClaimResult& result) {
    RefreshTitle(result.SlotIndex);
    BindFlowerCells(result);
    BindSeats(result);
    BindPushedOut(result);
    BindTripLog(result);
}

void CatBusResultWindow::RefreshTitle(int slotIndex) {
    const std::string title = Localize("UI/CatBus/Result/Title");
    const PlayerSaveData* save = FindCurrentSave();
    const CatBusLogic& bus = GameLogic::CatBus();
    // The number helps only where buses have to be told apart: there must be a save, a valid slot,
    // an active package and more than one slot. Slots count from 0 and the title from 1, so slot 0
    // reads as number 1; in every other case the plain title stands.
    const bool isNumbered = save && slotIndex >= 0 && bus.IsPackageActive(*save, CatBusClock::NowEpochSeconds()) &&
                            bus.GetSlotCount(*save) > 1;
    _titleText->SetText(
        isNumbered ? Localize("UI/CatBus/Trip/TitleNumbered", {{"TITLE", title}, {"NUMBER", slotIndex + 1}}) : title);
}

void CatBusResultWindow::BindFlowerCells(const ClaimResult& result) {
    DestroyObjects(_flowerCells);
    if (_flowerCellPrefab && _flowerCellRoot) {
        for (const FlowerColor color : CatBusTripCells::FlowerColors) {
            const int amount = result.GetFlowerAmount(color);
            // Colours that brought nothing get no cell, so amounts of 3, 0 and 1 give two cells;
            // with no cells at all the whole row is hidden below.
            if (amount > 0)
                _flowerCells.push_back(
                    CatBusTripCells::MakeFlowerCell(_flowerCellPrefab, _flowerCellRoot, color, amount));
        }
    }
    SetActive(_flowerCellRoot, !_flowerCells.empty());
}

void CatBusResultWindow::BindSeats(const ClaimResult& result) {
    const CatBusConfigData* config = GameLogic::CatBus().GetConfig();
    // The config decides the number of seats, so that empty ones are drawn too; without a config
    // there are just as many seats as passengers.
    const int seatCount = config ? config->SeatCount : static_cast<int>(result.Passengers.size());
    // Seats are rebuilt only when their number changes; otherwise the existing cells stay and are
    // merely bound anew.
    if (static_cast<int>(_seatCells.size()) != seatCount) {
        DestroyObjects(_seatCells);
        if (!_seatCellPrefab || !_seatCellRoot) {
            Log::Error("[CatBusResultWindow] 좌석 셀 프리팹/컨테이너가 배선되지 않아 승객을 그릴 수 없습니다.");
        } else {
            for (int i = 0; i < seatCount; ++i) {
                const auto cell = UITemplateInstantiator::Instantiate(_seatCellPrefab, _seatCellRoot);
                cell->Object().SetName(fmt::format("Seat{}", i));
                _seatCells.push_back(cell);
            }
        }
    }
    for (std::size_t i = 0; i < _seatCells.size(); ++i) {
        // Every seat is bound on each pass, the empty ones with a null cat, so a reused cell does
        // not keep its former passenger. With 4 seats and 3 passengers, seats 0 to 2 take the
        // passengers and seat 3 is cleared.
        if (i < result.Passengers.size()) {
            const ClaimPassengerView& passenger = result.Passengers[i];
            _seatCells[i]->BindDisplayOnly(passenger.Cat.get(), !passenger.IsReturned);
        } else {
            _seatCells[i]->BindDisplayOnly(nullptr, false);
        }
    }
    // Goes by the list of the missing, not by the flags of the passengers above.
    SetActive(_allReturnedText, result.Missing.empty());
}

void CatBusResultWindow::BindPushedOut(const ClaimResult& result) {
    DestroyObjects(_pushedOutCells);
    // Comes before the early return, so a result without losses also hides the section that an
    // earlier result had opened.
    SetActive(_pushedOutRoot, !result.PushedOut.empty());
    if (result.PushedOut.empty()) return;
    if (_pushedOutText)
        _pushedOutText->SetText(
            Localize("UI/CatBus/Result/PushedOut", {{"COUNT", static_cast<int>(result.PushedOut.size())}}));
    // The section and its count are already set by now, so the player still learns of the loss
    // when the portraits cannot be drawn.
    if (!_pushedOutCellPrefab || !_pushedOutListContent)
        return Log::Error("[CatBusResultWindow] 밀어내기 셀 프리팹/컨테이너가 배선되지 않았습니다.");
    for (const auto& record : result.PushedOut) {
        const auto cell = UITemplateInstantiator::Instantiate(_pushedOutCellPrefab, _pushedOutListContent);
        // A null record still gets a cell, which keeps the number of portraits equal to the count
        // in the text.
        cell->Bind(record ? record->Cat.get() : nullptr, false);
        _pushedOutCells.push_back(cell);
    }
}

void CatBusResultWindow::BindTripLog(const ClaimResult& result) {
    DestroyObjects(_logCells);
    CatBusTripCells::FillTripLog(_logCellPrefab, _logContent, _logScrollRect, result.TripLog, _logCells);
    // The log and its empty notice take turns: what FillTripLog put into _logCells decides which
    // of the two is seen.
    SetActive(_logRoot, !_logCells.empty());
    SetActive(_logEmptyRoot, _logCells.empty());
}

void CatBusResultWindow::DestroyCells() {
    DestroyObjects(_flowerCells);
    DestroyObjects(_seatCells);
    DestroyObjects(_pushedOutCells);
    DestroyObjects(_logCells);
}

}  // namespace qm
