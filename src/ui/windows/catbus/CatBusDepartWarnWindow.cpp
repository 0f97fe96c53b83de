/*
 * Asks the player to confirm or cancel a departure, with a count in the body text and one cell per
 * threatened cat. Setup fills the window, and both buttons share one closing flag, so that only
 * the first tap counts. Confirming pops the window before it raises OnConfirmed; cancelling just
 * pops it.
 */
#include "ui/windows/catbus/CatBusDepartWarnWindow.h"

#include <algorithm>
#include <utility>

#include "data/savedata/cats/CatSaveRecord.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/catbus/CatBusMissingCell.h"

namespace qm {

QM_COMPONENT(CatBusDepartWarnWindow);

void CatBusDepartWarnWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_bodyText", _bodyText);
    fields.Optional("_targetListContent", _targetListContent);
    fields.Optional("_targetCellPrefab", _targetCellPrefab);
    fields.Required("_confirmButton", _confirmButton);
    fields.Required("_cancelButton", _cancelButton);
}

void CatBusDepartWarnWindow::OnInitialize() {
    _confirmButton->OnClick.Subscribe(this, [this] {
        // exchange returns the old value: the first tap reads false and goes on, a second reads
        // true and does nothing.
        if (!std::exchange(_isClosing, true)) CloseAndConfirmAsync().Forget();
    });
    _cancelButton->OnClick.Subscribe(this, [this] {
        if (_isClosing || !UIManager::HasInstance()) return;
        _isClosing = true;
        PopIfTop().Forget();
    });
    SetActive(_targetCellPrefab, false);
}

void CatBusDepartWarnWindow::OnShow() {
    // Without this reset, a window shown again after closing would ignore both buttons.
    _isClosing = false;
}

void CatBusDepartWarnWindow::OnDestroy() {
    DestroyCells();
}

void CatBusDepartWarnWindow::Setup(const RecordList<CatSaveRecord>& targets, int maxPushOutCount) {
    // The count is the caller's own figure, not the number of targets; a negative one is shown as
    // 0.
    _bodyText->SetText(Localize("UI/CatBus/DepartWarn/Body", {{"COUNT", std::max(0, maxPushOutCount)}}));
    DestroyCells();
    if (!_targetCellPrefab || !_targetListContent) return;
    for (const auto& cat : targets) {
        const auto cell = UITemplateInstantiator::Instantiate(_targetCellPrefab, _targetListContent);
        // The list is still empty only for the first cat, which therefore gets the highlight;
        // binding has to come before push_back.
        cell->Bind(cat.get(), _targetCells.empty());
        _targetCells.push_back(cell);
    }
}

void CatBusDepartWarnWindow::DestroyCells() {
    DestroyObjects(_targetCells);
}

Task<> CatBusDepartWarnWindow::CloseAndConfirmAsync() {
    // Awaited so that subscribers run after the pop; with no UI manager there is nothing to wait
    // for and the event is raised at once.
    if (UIManager::HasInstance()) co_await PopIfTop();
    OnConfirmed.Raise();
}

}  // namespace qm
