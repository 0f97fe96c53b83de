/*
 * Builds the weekly ranking from the cloud or from a list handed in, and spawns its rows in
 * batches, with contents switched off away from the view. RefreshAsync fetches and
 * RenderInjectedAsync is given its entries; both then run BuildRows, SetupMyEntryCell,
 * SpawnInitialWindow and ScrollToTopAsync in that order. BuildRows must come first, since the
 * others read _rows and _myRowIndex. After that OnScrollChanged moves the active range and appends
 * rows near the bottom.
 */
#include "ui/windows/rank/TownRankWindow.h"

#include <algorithm>
#include <cmath>

#include "app/auth/AuthManager.h"
#include "backend/save/PublicProfileProjector.h"
#include "backend/sync/RemoteSaveManager.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Time.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/layout/LineLayout.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "logic/rank/TownRankSeasonLogic.h"
#include "logic/rank/TownScoreLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "platform/Device.h"
#include "platform/Ports.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/text/TimeFormatUtil.h"
#include "ui/windows/rank/TownRankCell.h"
#include "ui/windows/rank/TownRankIntroWindow.h"

namespace qm {

QM_COMPONENT(TownRankWindow);

namespace {

bool IsReachable() {
    return Ports::Get<IDevice>().InternetReachability() != Reachability::NotReachable;
}

}  // namespace

// An empty uid stands for not signed in: RefreshAsync stops on it, BuildRows marks no row as the
// player's, and SetupMyEntryCell hides their cell.
std::string TownRankWindow::SignedInUid() {
    return AuthManager::HasInstance() ? AuthManager::Instance()->UserId() : std::string();
}

void TownRankWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_cellRoot", _cellRoot);
    fields.Required("_rowCellTemplate", _rowCellTemplate);
    fields.Optional("_myEntryCell", _myEntryCell);
    fields.Optional("_remainingTimeText", _remainingTimeText);
    fields.Optional("_statusText", _statusText);
    fields.Optional("_loadingIndicator", _loadingIndicator);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_guideButton", _guideButton);
    fields.Required("_scrollRect", _scrollRect);
}

void TownRankWindow::OnInitialize() {
    if (_closeButton) _closeButton->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    if (_guideButton) _guideButton->OnClick.Subscribe(this, [this] { ShowIntroGuideAsync().Forget(); });
    if (_scrollRect) _scrollRect->OnValueChanged.Subscribe(this, [this](Vec2) { OnScrollChanged(); });
    if (_rowCellTemplate) _rowCellTemplate->Object().SetActive(false);
    if (_myEntryCell) {
        _myEntryCell->OnInitialize();
        _myEntryCell->Object().SetActive(false);
    }
}

void TownRankWindow::OnShow() {
    _nextTimeRefreshTime = 0;
    RefreshRemainingTime();
    if (!RefreshOnShow()) return;
    RefreshAsync().Forget();
    // The upload is not waited for and the list is not read again after it, so a score sent here
    // may show only at a later refresh.
    if (RemoteSaveManager::HasInstance()) RemoteSaveManager::Instance()->UploadRankScoreAsync().Forget();
}

void TownRankWindow::OnHide() {
    ClearCells();
}

void TownRankWindow::OnDestroy() {
    if (_closeButton) _closeButton->OnClick.Unsubscribe(this);
    if (_guideButton) _guideButton->OnClick.Unsubscribe(this);
    if (_scrollRect) _scrollRect->OnValueChanged.Unsubscribe(this);
    ClearCells();
}

void TownRankWindow::Update() {
    if (!IsVisible() || Time::UnscaledNow() < _nextTimeRefreshTime) return;
    _nextTimeRefreshTime = Time::UnscaledNow() + 1;
    RefreshRemainingTime();
}

void TownRankWindow::RefreshRemainingTime() {
    if (!_remainingTimeText) return;
    const DateTime now = ServerTimeProvider::UtcNow();
    const std::string seasonId = TownRankSeasonLogic::GetSeasonId(now);
    // Without a week there is no close time to ask for, so zero is shown. A close 3 seconds past
    // is clamped from minus 3 seconds to zero as well.
    const TimeSpan remaining = seasonId.empty()
                                   ? TimeSpan::Zero()
                                   : std::max(TownRankSeasonLogic::GetScoreCloseUtc(seasonId) - now, TimeSpan::Zero());
    _remainingTimeText->SetText(TimeFormatUtil::FormatRemainingTime(remaining));
}

Task<> TownRankWindow::RefreshAsync() {
    // A call made while another is running is dropped, not queued. The guard below clears the flag
    // and the loading indicator on each way out, early returns included.
    if (_isRefreshing || !RemoteSaveManager::HasInstance()) co_return;
    _isRefreshing = true;
    const ScopeGuard done([this] {
        _isRefreshing = false;
        SetLoadingActive(false);
    });
    SetStatus({});

    const std::string uid = SignedInUid();
    if (uid.empty()) co_return ShowFailure("UI/TownRank/NotLoggedIn");

    SetLoadingActive(true);
    // Read before the waits, so the rank and the saved record looked up below belong to the same
    // week even if the week turns meanwhile.
    const std::string seasonId = TownRankSeasonLogic::GetSeasonId(ServerTimeProvider::UtcNow());
    const auto list = co_await RemoteSaveManager::Instance()->GetLeaderboardAsync(true);
    // The window may have been hidden or destroyed during the wait. OnHide has cleared the cells
    // by then, and going on would spawn them again in a window that is not showing.
    if (!IsAlive() || !IsVisible()) co_return;
    if (!list) co_return ShowFailure(IsReachable() ? "UI/TownRank/LoadError" : "UI/TownRank/Offline");

    BuildRows(list, uid);
    int myRankOutsideTop = 0;
    // The rank is asked for only when the player is not in the list. Otherwise it stays 0, and
    // SetupMyEntryCell takes the rank from their row.
    if (_myRowIndex < 0) {
        myRankOutsideTop = co_await RemoteSaveManager::Instance()->GetSeasonRankAsync(seasonId);
        if (!IsAlive() || !IsVisible()) co_return;
    }
    // Both must be missing for the list to count as empty: with no rows but a rank of 120, the
    // player's own cell can still be shown.
    if (myRankOutsideTop < 1 && _rows.empty()) co_return ShowFailure("UI/TownRank/EmptyList");

    // A week that only the player has joined says so, rather than leaving an empty list under their one row.
    const bool isAlone = _rows.size() == 1 && _myRowIndex == 0;
    SetStatus(isAlone ? Localize("UI/TownRank/AloneThisWeek") : std::string{});
    SetupMyEntryCell(myRankOutsideTop, seasonId);
    SpawnInitialWindow();
    co_await ScrollToTopAsync();
}

// Entries that are none give an empty list without a message: the status is cleared here and no
// later step sets it.
Task<> TownRankWindow::RenderInjectedAsync(std::optional<std::vector<LeaderboardEntryDto>> entries,
                                           int myRankOutsideTop, std::string seasonId) {
    SetLoadingActive(false);
    SetStatus({});
    BuildRows(entries, SignedInUid());
    SetupMyEntryCell(myRankOutsideTop, seasonId);
    SpawnInitialWindow();
    co_await ScrollToTopAsync();
}

Task<> TownRankWindow::ShowIntroGuideAsync() {
    const auto intro = co_await UIManager::Instance()->Push<TownRankIntroWindow>(WindowIds::TownRankIntro, true, false);
    if (intro) intro->SetInfoOnlyMode(true);
}

// Takes the rows and the player's cell away too, so the message does not stand beside an older
// list.
void TownRankWindow::ShowFailure(std::string_view term) {
    ClearCells();
    SetActive(_myEntryCell, false);
    SetStatus(Localize(term));
}

void TownRankWindow::SetStatus(std::string_view message) {
    if (!_statusText) return;
    _statusText->SetText(std::string(message));
    SetActive(_statusText, !message.empty());
}

void TownRankWindow::SetLoadingActive(bool active) {
    SetActive(_loadingIndicator, active);
}

void TownRankWindow::SetCloseButtonActive(bool active) {
    SetActive(_closeButton, active);
}

void TownRankWindow::ClearCells() {
    DestroyObjects(_spawnedCells);
    _activeFirstRow = -1;
    _activeLastRow = -1;
}

void TownRankWindow::BuildRows(const std::optional<std::vector<LeaderboardEntryDto>>& entries,
                               const std::string& myUid) {
    _rows.clear();
    _myRowIndex = -1;
    if (!entries) return;
    for (const LeaderboardEntryDto& entry : *entries) {
        const bool isMine = !myUid.empty() && entry.Uid == myUid;
        // The rank is the place in the list, so the entries must come in rank order, and equal
        // scores still get different ranks. The size is read before the push for the rank and
        // after it for the index: the third entry gets rank 3 and index 2.
        _rows.push_back({static_cast<int>(_rows.size()) + 1, entry, isMine});
        if (isMine) _myRowIndex = static_cast<int>(_rows.size()) - 1;
    }
}

// A player in the list is shown with the rank and entry of that row, so the two agree. Otherwise
// the entry is put together from the current save, with the score computed on the device and a
// week without a record counting as 0, and the rank is the one passed in.
void TownRankWindow::SetupMyEntryCell(int myRankOutsideTop, const std::string& seasonId) {
    if (!_myEntryCell) return;
    const std::string uid = SignedInUid();
    int rank = myRankOutsideTop;
    std::optional<LeaderboardEntryDto> entry;
    if (_myRowIndex >= 0) {
        rank = _rows[_myRowIndex].Rank;
        entry = _rows[_myRowIndex].Entry;
    } else if (const PlayerSaveData* save = FindCurrentSave()) {
        const auto record = save->TownRank().FindTownRankSeason(seasonId);
        const int weekly = record ? record->WeeklyScore : 0;
        entry = LeaderboardEntryDto{
            .Uid = uid,
            .Nickname = save->Profile().Nickname(),
            .NicknameTag = save->Profile().NicknameTag(),
            .RepCat = PublicProfileProjector::ProjectRepresentativeCat(*save),
            .Score = TownScoreLogic::ComputeSeasonScore(TownScoreLogic::ComputeFixedScore(*save), weekly),
            .FrameId = save->Profile().FrameId(),
            .NicknameThemeId = save->Profile().NicknameThemeId(),
        };
    }
    // A rank below 1 means unranked, and the entry is missing when there is neither a row nor a
    // save; the cell is then hidden instead of half filled.
    if (rank < 1 || !entry || uid.empty()) return _myEntryCell->Object().SetActive(false);
    _myEntryCell->Object().SetActive(true);
    _myEntryCell->Setup(rank, &*entry, true, nullptr);
}

void TownRankWindow::SpawnInitialWindow() {
    ClearCells();
    // Cell i stands for row _spawnedStart + i, so the counters start over together with the
    // emptied cells. A list shorter than InitialWindow is spawned whole, and _spawnedEnd then
    // equals the row count, which keeps OnScrollChanged from appending.
    _spawnedStart = 0;
    _spawnedEnd = 0;
    if (_rows.empty() || !_rowCellTemplate || !_cellRoot) return;
    const int end = std::min<int>(std::ssize(_rows), InitialWindow);
    for (int i = 0; i < end; ++i) SpawnRow(i);
    _spawnedEnd = end;
    RefreshActiveWindow(true);
}

void TownRankWindow::SpawnRow(int rowIndex) {
    const RowModel& row = _rows[rowIndex];
    const auto cell = UITemplateInstantiator::Instantiate(_rowCellTemplate, _cellRoot);
    cell->Object().SetName("Rank" + std::to_string(row.Rank));
    cell->OnInitialize();
    TownRankCell::ClickAction visit;
    // The action holds its own copy of the entry, since the next BuildRows empties _rows while a
    // visit may still be starting. The player's own row keeps an empty action.
    if (!row.IsMine) visit = [entry = row.Entry] { VisitAsync(entry).Forget(); };
    cell->Setup(row.Rank, &row.Entry, false, std::move(visit));
    _spawnedCells.push_back(cell);
}

void TownRankWindow::AppendBatch() {
    // New rows change the content's height, which can raise the scroll event again; with the flag
    // set OnScrollChanged returns at once, and batches do not nest.
    _isSpawningBatch = true;
    const ScopeGuard done([this] { _isSpawningBatch = false; });
    const int end = std::min<int>(std::ssize(_rows), _spawnedEnd + EdgeSpawnBatch);
    for (int i = _spawnedEnd; i < end; ++i) SpawnRow(i);
    _spawnedEnd = end;
    RefreshActiveWindow(true);
}

void TownRankWindow::OnScrollChanged() {
    if (_isSpawningBatch || _rows.empty()) return;
    RefreshActiveWindow(false);
    // The position runs from 1 at the top down to 0 at the bottom, so a small value means the end
    // of the spawned rows is near.
    if (_scrollRect->VerticalNormalizedPosition() <= EdgeThreshold && _spawnedEnd < std::ssize(_rows)) AppendBatch();
}

// The step is the template's height plus the layout's spacing: 100 and 10 give 110. A positive
// step is kept and not measured again; any other makes this return false, so RefreshActiveWindow
// never divides by zero.
bool TownRankWindow::MeasureRowStep() {
    if (_rowStep > 0) return true;
    const UIRect* templateRect = _rowCellTemplate ? _rowCellTemplate->GetComponent<UIRect>().Get() : nullptr;
    if (!templateRect) return false;
    float spacing = 0;
    if (const auto layout = _cellRoot->GetComponent<LineLayout>()) {
        spacing = layout->Spacing();
        _contentTopPadding = layout->Padding().Top;
    }
    _rowStep = templateRect->Height() + spacing;
    return _rowStep > 0;
}

void TownRankWindow::RefreshActiveWindow(bool force) {
    if (!_scrollRect || !_scrollRect->Content() || _spawnedCells.empty()) return;
    if (!MeasureRowStep()) return;
    const float y = _scrollRect->Content()->AnchoredPosition().y;
    const float h = _scrollRect->Viewport().Height();
    // With a step of 110, a top padding of 20, y at 570 and a view 800 high, the first row is 550
    // / 110 = 5 and the last is 1350 / 110, floored to 12, each widened by ActiveBufferRows. At y
    // 0 the floor gives -1 where a plain cast would give 0; rows outside the list simply match no
    // cell.
    const int first = static_cast<int>(std::floor((y - _contentTopPadding) / _rowStep)) - ActiveBufferRows;
    const int last = static_cast<int>(std::floor((y - _contentTopPadding + h) / _rowStep)) + ActiveBufferRows;
    // An unchanged range changes no cell, so the loop is skipped. After a spawn it must be forced,
    // because the new cells have not been given their state yet.
    if (!force && first == _activeFirstRow && last == _activeLastRow) return;
    _activeFirstRow = first;
    _activeLastRow = last;
    for (int i = 0; i < std::ssize(_spawnedCells); ++i) {
        const int row = _spawnedStart + i;
        if (_spawnedCells[i]) _spawnedCells[i]->SetContentActive(first <= row && row <= last);
    }
}

Task<> TownRankWindow::ScrollToTopAsync() {
    if (!_scrollRect || !_scrollRect->Content()) co_return;
    // The layout work and the jump below can raise scroll events, which must not append a batch
    // before the list has settled at the top.
    _isSpawningBatch = true;
    const ScopeGuard done([this] { _isSpawningBatch = false; });
    // The normalized position depends on the content's height, so the new rows are laid out and
    // the frame is let finish before it is set.
    Canvas::ForceUpdate();
    _scrollRect->Content()->RebuildLayout();
    co_await EndOfFrame();
    if (!IsAlive() || !IsVisible() || !_scrollRect) co_return;
    // Leftover momentum from an earlier fling would otherwise carry the list away from the top
    // again.
    _scrollRect->StopMovement();
    _scrollRect->SetVerticalNormalizedPosition(1);
    RefreshActiveWindow(true);
}

}  // namespace qm
