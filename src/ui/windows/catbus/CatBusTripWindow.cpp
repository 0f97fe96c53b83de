/*
 * Shows one bus slot in whichever state it is in: seats being filled, a trip on the way, or a trip
 * to claim. Refresh is the centre: Setup, the timer in Update, a finished claim and a failed
 * departure call it, and it reads the slot's state and rebuilds only what has changed. Seat
 * changes are asked of the boarding service, whose notice brings the redraw back through
 * OnSeatsChanged. OnShow has to run before Setup, because it fetches that service and an idle
 * slot's seats are otherwise drawn empty.
 */
#include "ui/windows/catbus/CatBusTripWindow.h"

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/format.h>

#include "core/Log.h"
#include "core/Random.h"
#include "core/time/Clock.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/controls/Slider.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/core/SceneServices.h"
#include "logic/GameLogic.h"
#include "town/bus/ICatBusBoarding.h"
#include "town/rules/bus/CatBusClock.h"
#include "town/rules/bus/CatBusLogic.h"
#include "ui/cats/CatBusUiUtil.h"
#include "ui/cells/GameItemCell.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/catbus/CatBusTripCells.h"

namespace qm {

QM_COMPONENT(CatBusTripWindow);

namespace {

constexpr std::array DriverLineTerms{"UI/CatBus/DriverLine/1", "UI/CatBus/DriverLine/2", "UI/CatBus/DriverLine/3"};

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::ranges::find(ids, id) != ids.end();
}

}  // namespace

void CatBusTripWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_closeButton", _closeButton);
    fields.Required("_titleText", _titleText);
    // The parts from here on are optional, so a direct use through one of these handles needs a
    // test first.
    fields.Optional("_statusText", _statusText);
    fields.Optional("_subtitleText", _subtitleText);
    fields.Optional("_busShakeAnimation", _busShakeAnimation);
    fields.Optional("_busSmokeRoot", _busSmokeRoot);
    fields.Optional("_seatCellRoot", _seatCellRoot);
    fields.Optional("_seatCellPrefab", _seatCellPrefab);
    fields.Optional("_boardingSectionRoot", _boardingSectionRoot);
    fields.Optional("_driverLineText", _driverLineText);
    fields.Optional("_seatCountText", _seatCountText);
    fields.Optional("_candidateListContent", _candidateListContent);
    fields.Optional("_candidateCellPrefab", _candidateCellPrefab);
    fields.Optional("_randomPickButton", _randomPickButton);
    fields.Optional("_departButton", _departButton);
    fields.Optional("_progressSectionRoot", _progressSectionRoot);
    fields.Optional("_remainingTimeText", _remainingTimeText);
    fields.Optional("_progressSlider", _progressSlider);
    fields.Optional("_flowerSectionRoot", _flowerSectionRoot);
    fields.Optional("_flowerCellPrefab", _flowerCellPrefab);
    fields.Optional("_flowerCellRoot", _flowerCellRoot);
    fields.Optional("_flowerEmptyRoot", _flowerEmptyRoot);
    fields.Optional("_logSectionRoot", _logSectionRoot);
    fields.Optional("_logScrollRect", _logScrollRect);
    fields.Optional("_logContent", _logContent);
    fields.Optional("_logCellPrefab", _logCellPrefab);
    fields.Optional("_logEmptyRoot", _logEmptyRoot);
    fields.Optional("_claimButton", _claimButton);
    fields.Optional("_allReturnedRoot", _allReturnedRoot);
}

void CatBusTripWindow::OnInitialize() {
    _closeButton->OnClick.Subscribe(this, [this] {
        // A running departure or claim still works with this window and its slot index, so closing
        // is refused until it ends.
        if (!_isTransactionRunning) CloseSelf();
    });
    if (_randomPickButton) _randomPickButton->OnClick.Subscribe(this, &CatBusTripWindow::OnRandomPickButtonClicked);
    if (_departButton) _departButton->OnClick.Subscribe(this, &CatBusTripWindow::OnDepartButtonClicked);
    if (_claimButton) _claimButton->OnClick.Subscribe(this, &CatBusTripWindow::OnClaimButtonClicked);
    SetActive(_seatCellPrefab, false);
    SetActive(_candidateCellPrefab, false);
    SetActive(_flowerCellPrefab, false);
    SetActive(_logCellPrefab, false);
}

void CatBusTripWindow::OnShow() {
    _isTransactionRunning = false;
    SubscribeBoarding();
    // Candidate cells kept from the last showing get one full bind, since a name, costume or
    // favourite mark may have changed meanwhile.
    _shouldRebindCandidates = true;
}

void CatBusTripWindow::Setup(int slotIndex, DepartedCallback onDeparted) {
    _slotIndex = slotIndex;
    _onDeparted = std::move(onDeparted);
    _timerRefreshElapsed = 0;
    // An empty optional equals no state, so the Refresh below counts as a change of state and
    // draws everything, even when the slot is in the same state as the one shown last.
    _renderedState.reset();
    RefreshTitle();
    ApplyRandomDriverLine();
    Refresh();
}

void CatBusTripWindow::OnHide() {
    UnsubscribeBoarding();
    _onDeparted = nullptr;
}

void CatBusTripWindow::OnEnable() {
    for (const auto& container : {_seatCellRoot, _candidateListContent}) {
        if (container) container->GetComponent<UIRect>()->RebuildLayout();
    }
}

void CatBusTripWindow::Update() {
    if (!IsVisible() || _slotIndex < 0) return;
    // Unscaled time keeps the countdown going while game time stands still. This timer is also
    // what notices that a running trip has arrived. The count starts again from 0, so any time
    // beyond the interval is dropped.
    _timerRefreshElapsed += Time::UnscaledDelta();
    if (_timerRefreshElapsed < TimerRefreshIntervalSeconds) return;
    _timerRefreshElapsed = 0;
    Refresh();
}

void CatBusTripWindow::OnDestroy() {
    UnsubscribeBoarding();
    DestroyCells();
}

void CatBusTripWindow::SubscribeBoarding() {
    // Holding the service means being subscribed already, so a second call doesn't subscribe
    // twice. Without the service the window still opens, but seating, departure and claim stay
    // blocked, since their handlers test _boarding.
    if (_boarding) return;
    _boarding = SceneServices::TryGet<ICatBusBoarding>();
    if (!_boarding) {
        Log::Error(
            "[CatBusTripWindow] ICatBusBoarding 이 등록되지 않았습니다 — TownSim 씬에 CatBusSystem 이 배치돼 있는지 "
            "확인하세요.");
        return;
    }
    _boarding->OnSeatsChanged.Subscribe(this, &CatBusTripWindow::OnSeatsChanged);
}

void CatBusTripWindow::UnsubscribeBoarding() {
    if (_boarding) _boarding->OnSeatsChanged.Unsubscribe(this);
    _boarding = nullptr;
}

// A config that isn't null promises a save that isn't null, which is why callers test only the
// config and then use *save. The save is written either way, and a slot index of -1 gives a null
// config.
const CatBusConfigData* CatBusTripWindow::ReadyConfig(const PlayerSaveData*& save) const {
    save = FindCurrentSave();
    return save && _slotIndex >= 0 ? GameLogic::CatBus().GetConfig() : nullptr;
}

std::vector<std::string> CatBusTripWindow::SeatedInstanceIds() const {
    return _boarding ? _boarding->GetSeatedInstanceIds(_slotIndex) : std::vector<std::string>{};
}

void CatBusTripWindow::Refresh() {
    const PlayerSaveData* save = nullptr;
    const CatBusConfigData* config = ReadyConfig(save);
    if (!config) return;
    const CatBusLogic& bus = GameLogic::CatBus();
    const std::int64_t now = CatBusClock::NowEpochSeconds();
    const CatBusSlotState state = bus.GetSlotState(*save, _slotIndex, now);
    // Only an idle slot is closed for being unusable. A bus already out when the package ends can
    // still be followed and claimed; the Refresh after the claim then finds the slot idle and
    // closes the window.
    if (state == CatBusSlotState::Idle && !CatBusLogic::IsSlotUsable(_slotIndex, bus.IsPackageActive(*save, now)))
        return CloseSelf();

    const bool forceRebuild = _renderedState != state;
    if (forceRebuild) {
        _renderedState = state;
        _renderedLogEntryCount = -1;
        _renderedFlowerUnitCount = -1;
        ApplyStateSections(state);
    }
    switch (state) {
        case CatBusSlotState::Arrived:
            RefreshTripContents(*save, now, forceRebuild);
            if (forceRebuild) RefreshAllReturned(*save);
            break;
        case CatBusSlotState::Running:
            RefreshProgress(*save, now);
            RefreshTripContents(*save, now, forceRebuild);
            break;
        case CatBusSlotState::Idle:
            // Later seat changes come through the boarding service's notice.
            if (forceRebuild) RefreshBoarding(*save, *config);
            break;
    }
    RefreshButtons();
}

void CatBusTripWindow::ApplyStateSections(CatBusSlotState state) {
    using enum CatBusSlotState;
    SetActive(_boardingSectionRoot, state == Idle);
    SetActive(_departButton, state == Idle);
    SetActive(_progressSectionRoot, state == Running);
    SetActive(_remainingTimeText, state == Running);
    SetActive(_flowerSectionRoot, state != Idle);
    SetActive(_logSectionRoot, state != Idle);
    SetActive(_claimButton, state == Arrived);
    CatBusUiUtil::SetBusShaking(_busShakeAnimation, state == Running);
    SetActive(_busSmokeRoot, state == Running);
    // Hidden here for every state. Refresh may turn it on afterwards for an arrived trip, so this
    // has to come before RefreshAllReturned.
    SetActive(_allReturnedRoot, false);
    if (_statusText) _statusText->SetText(CatBusTripCells::StatusLabel(state));
}

void CatBusTripWindow::RefreshTitle() {
    const std::string title = Localize("UI/CatBus/Title");
    const PlayerSaveData* save = FindCurrentSave();
    const CatBusLogic& bus = GameLogic::CatBus();
    // The number appears only while the package is active and there are two slots or more; slot 0
    // is then shown as 1.
    const bool isNumbered =
        save && bus.IsPackageActive(*save, CatBusClock::NowEpochSeconds()) && bus.GetSlotCount(*save) >= 2;
    _titleText->SetText(
        isNumbered ? Localize("UI/CatBus/Trip/TitleNumbered", {{"TITLE", title}, {"NUMBER", _slotIndex + 1}}) : title);
}

// Called from Setup only, so the line stays the same while the window refreshes.
void CatBusTripWindow::ApplyRandomDriverLine() {
    if (_driverLineText) _driverLineText->SetText(Localize(Random::Shared().Pick(DriverLineTerms)));
}

void CatBusTripWindow::RefreshButtons() {
    const bool isBoarding = _renderedState == CatBusSlotState::Idle && _boarding;
    const int seatedCount = isBoarding ? static_cast<int>(_boarding->GetSeatedInstanceIds(_slotIndex).size()) : 0;
    const CatBusConfigData* config = GameLogic::CatBus().GetConfig();
    const bool isIdle = !_isTransactionRunning;
    // isIdle speaks of transactions, not of the slot's state. The bus leaves only when full: with
    // 4 seats, 3 cats keep the button disabled. Outside boarding the count is 0.
    if (_departButton)
        _departButton->SetInteractable(isIdle && _boarding && config && seatedCount == config->SeatCount);
    if (_randomPickButton) {
        SetActive(_randomPickButton, isIdle);
        _randomPickButton->SetInteractable(static_cast<bool>(_boarding));
    }
    if (_claimButton) _claimButton->SetInteractable(isIdle && _boarding);
    // The seats of a trip are display only; enabling them here would make the unseat buttons of
    // its passengers work.
    if (_renderedState == CatBusSlotState::Idle) {
        for (const auto& seat : _seatCells) seat->SetInteractable(isIdle);
    }
}

void CatBusTripWindow::CloseSelf() {
    // The index goes first: from here on ReadyConfig gives null and Update returns early, so
    // nothing redraws the slot while the window is closing.
    _slotIndex = -1;
    if (UIManager::HasInstance() && IsVisible()) PopIfTop().Forget();
}

void CatBusTripWindow::DestroyCells() {
    for (const auto& cell : std::exchange(_seatCells, {})) {
        if (cell) cell->OnUnseatClicked.Unsubscribe(this);
        DestroyObject(cell);
    }
    for (const auto& cell : std::exchange(_candidateCells, {})) {
        if (cell) cell->OnSelected.Unsubscribe(this);
        DestroyObject(cell);
    }
    DestroyObjects(_logCells);
    DestroyObjects(_flowerCells);
    _flowerCellColors.clear();
}

// Boarding

bool CatBusTripWindow::MayChangeSeats() const {
    return !_isTransactionRunning && _boarding && _renderedState == CatBusSlotState::Idle;
}

void CatBusTripWindow::RefreshBoarding(const PlayerSaveData& save, const CatBusConfigData& config) {
    // Done before the seats are read, so that the count text, the seats and the candidates' marks
    // agree on who is left.
    UnseatCatsNoLongerOwned(save);
    const std::vector<std::string> seated = SeatedInstanceIds();
    if (_seatCountText) _seatCountText->SetText(fmt::format("{}/{}", seated.size(), config.SeatCount));
    EnsureSeatCells(config.SeatCount);
    for (std::size_t i = 0; i < _seatCells.size(); ++i) {
        // Seats fill from the front in the service's order: with 2 of 4 taken the text says 2/4,
        // and cells 2 and 3 are empty.
        const auto cat = i < seated.size() ? save.GetCatByInstanceId(seated[i]) : nullptr;
        if (cat) {
            _seatCells[i]->Bind(cat.get());
        } else {
            _seatCells[i]->BindEmpty();
        }
    }
    RefreshCandidateCells(save, seated);
}

void CatBusTripWindow::UnseatCatsNoLongerOwned(const PlayerSaveData& save) {
    // A seat held by a cat that has since left on the other bus, or been sent away, would count towards a full bus
    // that the rules then refuse to send.
    if (!_boarding) return;
    std::vector<std::string> stale;
    // Stale ids are gathered first and removed afterwards, so no seat is emptied while the seat
    // list is being walked.
    for (const std::string& id : _boarding->GetSeatedInstanceIds(_slotIndex)) {
        if (!save.GetCatByInstanceId(id)) stale.push_back(id);
    }
    if (stale.empty()) return;
    // TryUnseat can set off OnSeatsChanged, which would call RefreshBoarding and come back here in
    // the middle of the removal. The flag holds that notice off; RefreshBoarding draws the seats
    // right after this anyway.
    _isPruningSeats = true;
    for (const std::string& id : stale) _boarding->TryUnseat(_slotIndex, id);
    _isPruningSeats = false;
}

void CatBusTripWindow::EnsureSeatCells(int seatCount) {
    // All cells or none: a different count destroys the lot and builds it anew, while the same
    // count keeps them, from boarding into the trip as well. With a missing prefab or container
    // the list stays empty, and the loops over it do nothing.
    if (static_cast<int>(_seatCells.size()) == seatCount) return;
    for (const auto& cell : std::exchange(_seatCells, {})) {
        cell->OnUnseatClicked.Unsubscribe(this);
        DestroyObject(cell);
    }
    if (!_seatCellPrefab || !_seatCellRoot) {
        Log::Error("[CatBusTripWindow] 좌석 셀 프리팹/컨테이너가 배선되지 않아 좌석을 그릴 수 없습니다.");
        return;
    }
    for (int i = 0; i < seatCount; ++i) {
        const auto cell = UITemplateInstantiator::Instantiate(_seatCellPrefab, _seatCellRoot);
        cell->Object().SetName(fmt::format("Seat{}", i));
        cell->OnUnseatClicked.Subscribe(this, &CatBusTripWindow::OnSeatUnseatClicked);
        _seatCells.push_back(cell);
    }
}

void CatBusTripWindow::RefreshCandidateCells(const PlayerSaveData& save, const std::vector<std::string>& seated) {
    _candidateBuffer = GameLogic::CatBus().GetBoardingCandidates(save);
    // Taken down before the match is tested: a rebuild binds each cell in full, so it settles the
    // request too.
    const bool rebind = std::exchange(_shouldRebindCandidates, false);
    if (!MatchesCandidateCells()) return RebuildCandidateCells(seated);
    for (std::size_t i = 0; i < _candidateCells.size(); ++i) {
        // The match above guarantees equal length and order, so index i means the same cat in both
        // lists.
        const CatSaveRecord& cat = *_candidateBuffer[i];
        if (rebind) {
            _candidateCells[i]->Bind(&cat, Contains(seated, cat.CatInstanceId));
        } else {
            // Only the mark changes, which spares the cat's picture and name a redraw at each
            // change of seats.
            _candidateCells[i]->SetSeated(Contains(seated, cat.CatInstanceId));
        }
    }
}

bool CatBusTripWindow::MatchesCandidateCells() const {
    // The comparison covers length and order too, so a cat added, gone or moved leads to a
    // rebuild.
    return std::ranges::equal(_candidateBuffer, _candidateCells, [](const auto& cat, const auto& cell) {
        return cell && cat->CatInstanceId == cell->CatInstanceId();
    });
}

void CatBusTripWindow::RebuildCandidateCells(const std::vector<std::string>& seated) {
    for (const auto& cell : std::exchange(_candidateCells, {})) {
        cell->OnSelected.Unsubscribe(this);
        DestroyObject(cell);
    }
    if (!_candidateCellPrefab || !_candidateListContent) {
        Log::Error("[CatBusTripWindow] 후보 셀 프리팹/컨테이너가 배선되지 않아 보유 고양이 목록을 그릴 수 없습니다.");
        return;
    }
    for (const auto& cat : _candidateBuffer) {
        const auto cell = UITemplateInstantiator::Instantiate(_candidateCellPrefab, _candidateListContent);
        cell->Object().SetName("Candidate_" + cat->CatInstanceId);
        cell->Bind(cat.get(), Contains(seated, cat->CatInstanceId));
        cell->OnSelected.Subscribe(this, &CatBusTripWindow::OnCandidateSelected);
        _candidateCells.push_back(cell);
    }
}

// Only asks the service; the cells change when its notice arrives, and a refusal changes nothing
// here.
void CatBusTripWindow::OnCandidateSelected(const std::string& catInstanceId) {
    if (MayChangeSeats()) _boarding->TrySeat(_slotIndex, catInstanceId);
}

void CatBusTripWindow::OnSeatUnseatClicked(const std::string& catInstanceId) {
    if (MayChangeSeats()) _boarding->TryUnseat(_slotIndex, catInstanceId);
}

void CatBusTripWindow::OnSeatsChanged() {
    if (_isPruningSeats || !IsVisible() || _renderedState != CatBusSlotState::Idle) return;
    const PlayerSaveData* save = nullptr;
    const CatBusConfigData* config = ReadyConfig(save);
    if (!config) return;
    RefreshBoarding(*save, *config);
    RefreshButtons();
}

void CatBusTripWindow::OnRandomPickButtonClicked() {
    if (!MayChangeSeats()) return;
    const PlayerSaveData* save = nullptr;
    const CatBusConfigData* config = ReadyConfig(save);
    if (!config) return;
    // A generator of its own for each press, seeded by the clock, so that each press seats others.
    Random random(static_cast<std::uint64_t>(Clock::UtcNow().Ticks() ^ Clock::Monotonic().Ticks()));
    const std::vector<std::string> picked = CatBusLogic::PickRandomBoardingCandidates(
        GameLogic::CatBus().GetBoardingCandidates(*save), config->SeatCount, random);
    // The seats are emptied first, so that cats seated by hand don't take up the places of the
    // picked ones.
    _boarding->ClearSeats(_slotIndex);
    for (const std::string& id : picked) {
        // One refusal is logged and the rest go on; the bus is then short of a cat, and the depart
        // button stays disabled until the seat is filled.
        if (!_boarding->TrySeat(_slotIndex, id))
            Log::Warning("[CatBusTripWindow] 무작위 탑승 실패 — InstanceId={}", id);
    }
}

}  // namespace qm
