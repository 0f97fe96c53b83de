/*
 * Shows the queue of missing cats and lets the player give one up. Rebuild draws the cells from
 * the current save; a tap on a cell's abandon button opens a dialog, and only the dialog's own
 * request reaches TryAbandon, which removes the cat. The _isAbandoning flag spans that whole
 * exchange and blocks both closing and a second dialog. Once the dialog is gone, the list is drawn
 * anew.
 */
#include "ui/windows/catbus/CatBusMissingListWindow.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/Log.h"
#include "data/gamedata/rows/CatCareData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/reddot/RedDotServices.h"
#include "town/rules/bus/CatBusAnalytics.h"
#include "town/rules/bus/CatBusClock.h"
#include "town/rules/bus/CatBusLogic.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/windows/catbus/CatBusMissingCell.h"
#include "ui/windows/cats/CatBusAbandonResultWindow.h"

namespace qm {

QM_COMPONENT(CatBusMissingListWindow);

void CatBusMissingListWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_closeButton", _closeButton);
    fields.Optional("_listContent", _listContent);
    fields.Optional("_cellPrefab", _cellPrefab);
    fields.Optional("_emptyRoot", _emptyRoot);
    fields.Optional("_currentLevelText", _currentLevelText);
}

void CatBusMissingListWindow::OnInitialize() {
    _closeButton->OnClick.Subscribe(this, [this] {
        if (!_isAbandoning) PopIfTop().Forget();
    });
    SetActive(_cellPrefab, false);
}

void CatBusMissingListWindow::OnShow() {
    _isAbandoning = false;
    Rebuild();
}

void CatBusMissingListWindow::OnEnable() {
    if (_listContent) _listContent->GetComponent<UIRect>()->RebuildLayout();
}

void CatBusMissingListWindow::OnDestroy() {
    DestroyCells();
}

void CatBusMissingListWindow::Rebuild() {
    // The old cells go first, so without a save or a config the list is left empty instead of
    // showing outdated cats.
    DestroyCells();
    const PlayerSaveData* save = FindCurrentSave();
    const CatBusLogic& bus = GameLogic::CatBus();
    const CatBusConfigData* config = save ? bus.GetConfig() : nullptr;
    if (!config) return;
    const int level = save->Level();
    _views = bus.GetMissingQueueView(*save, level);
    // Set before the wiring check, so the empty notice is right even when no cells can be drawn.
    SetActive(_emptyRoot, _views.empty());
    if (!_cellPrefab || !_listContent) {
        Log::Error("[CatBusMissingListWindow] 셀 프리팹/컨테이너가 배선되지 않아 명단을 그릴 수 없습니다.");
    } else {
        for (const MissingCatView& view : _views) {
            const auto cell = UITemplateInstantiator::Instantiate(_cellPrefab, _listContent);
            cell->Object().SetName(fmt::format("Missing{}", view.Ordinal));
            cell->Bind(view, config->MissingQueueCapacity);
            cell->OnAbandonClicked.Subscribe(this, &CatBusMissingListWindow::OnAbandonClicked);
            _cells.push_back(cell);
        }
    }
    RefreshCurrentLevel(level);
}

void CatBusMissingListWindow::DestroyCells() {
    // The member is emptied before the first cell is destroyed, so nothing can reach a dying cell
    // through Cells(). A handle may already be empty, hence the test before unsubscribing.
    for (const auto& cell : std::exchange(_cells, {})) {
        if (cell) cell->OnAbandonClicked.Unsubscribe(this);
        DestroyObject(cell);
    }
}

void CatBusMissingListWindow::RefreshCurrentLevel(int level) {
    if (_currentLevelText) _currentLevelText->SetText(std::to_string(level));
}

void CatBusMissingListWindow::OnAbandonClicked(const std::string& catInstanceId) {
    if (_isAbandoning || catInstanceId.empty()) return;
    OpenAbandonConfirmAsync(catInstanceId).Forget();
}

// The id is taken by value because the coroutine outlives the tap: the event passes a reference to
// the cell's own string, which goes away with the cell.
Task<> CatBusMissingListWindow::OpenAbandonConfirmAsync(std::string catInstanceId) {
    if (!UIManager::HasInstance()) co_return;
    const auto missing = FindMissing(catInstanceId);
    if (!missing) co_return;
    // Set after the early exits, which would otherwise leave it stuck at true, and before the
    // first await, so that a second tap meanwhile is turned away.
    _isAbandoning = true;
    const auto dialog = co_await UIManager::Instance()->Push<CatBusAbandonResultWindow>(WindowIds::CatBusAbandonResult);
    if (dialog) {
        dialog->Setup(missing->Cat);
        dialog->OnAbandonRequested.Subscribe(this, [this, dialog, catInstanceId] {
            dialog->OnAbandonRequested.Unsubscribe(this);
            // A null result, when the cat has already left the queue, brings up no result phrase.
            if (const auto removed = TryAbandon(catInstanceId)) dialog->ShowResultPhrase(removed.get());
        });
        while (dialog && dialog->IsVisible()) co_await NextFrame();
        // The dialog can also be closed without a request, and then the subscription is still
        // there to be removed.
        if (dialog) dialog->OnAbandonRequested.Unsubscribe(this);
    }
    _isAbandoning = false;
    // Runs after a cancelled dialog too; a window no longer visible is left alone, since OnShow
    // rebuilds it anyway.
    if (IsVisible()) Rebuild();
}

std::shared_ptr<CatSaveRecord> CatBusMissingListWindow::TryAbandon(const std::string& catInstanceId) {
    PlayerSaveData* save = FindCurrentSave();
    // Fetched before the removal: this shared pointer keeps the queue's record alive for the
    // analytics call below, when the queue no longer holds it.
    const auto missing = FindMissing(catInstanceId);
    if (!save || !missing) return nullptr;
    const std::int64_t now = CatBusClock::NowEpochSeconds();
    auto removed = GameLogic::CatBus().TryAbandonMissing(*save, catInstanceId);
    if (!removed) {
        Log::Warning("[CatBusMissingListWindow] 구출 포기 실패 — 대기열에 없는 고양이. InstanceId={}", catInstanceId);
        return nullptr;
    }
    CatBusAnalytics::TrackMissingRemoved(missing.get(), CatBusAnalytics::ReasonAbandoned, now);
    // Reached only after a real removal, so a failed attempt touches neither the analytics nor the
    // red dot.
    CatBusRedDotService::Sync();
    return removed;
}

std::shared_ptr<MissingCatSaveRecord> CatBusMissingListWindow::FindMissing(const std::string& catInstanceId) {
    const PlayerSaveData* save = FindCurrentSave();
    if (!save) return nullptr;
    const auto& queue = save->CatBus().MissingCats();
    // Records without a cat are passed over, as they have no id to compare. The result shares
    // ownership with the queue, and null covers both no save and no match.
    const auto found = std::ranges::find_if(queue, [&catInstanceId](const auto& record) {
        return record->Cat && record->Cat->CatInstanceId == catInstanceId;
    });
    return found == queue.end() ? nullptr : *found;
}

}  // namespace qm
