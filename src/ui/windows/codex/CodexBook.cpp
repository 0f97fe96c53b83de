/*
 * Drives the show and hide cycle that the codex books share, leaving the cells and their marks to
 * the virtual hooks. A show rebuilds first, because the cell to scroll to is looked up among the
 * new cells. A hide clears the marks before it destroys the cells, since a book may find its
 * listed entries through them.
 */
#include "ui/windows/codex/CodexBook.h"

#include "data/savedata/PlayerSaveData.h"
#include "engine/Preferences.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/ScrollView.h"
#include "ui/widgets/layout/ScrollFocusUtility.h"

namespace qm {

void CodexBook::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_closeButton", _closeButton);
}

void CodexBook::OnInitialize() {
    _closeButton->OnClick.Subscribe(this, &CodexBook::HandleCloseClicked);
}

void CodexBook::OnShow() {
    Rebuild();
    const auto scrollRect = ScrollRect();
    const auto target = FirstNewCell();
    if (scrollRect && target) ScrollFocusUtility::FocusAsync(scrollRect, target, _scroll.Restart()).Forget();
}

void CodexBook::OnHide() {
    StopScroll();
    ClearActiveRedDots();
    DestroyCells();
}

void CodexBook::OnDestroy() {
    StopScroll();
    if (_closeButton) _closeButton->OnClick.Unsubscribe(this);
    DestroyCells();
}

void CodexBook::HandleCloseClicked() {
    PopIfTop().Forget();
}

void CodexBook::StopScroll() {
    _scroll.Cancel();
}

void CodexBook::ClearActiveRedDots() {
    if (ClearListedMarks()) SaveMarks();
}

PlayerSaveData* CodexBook::LoadedSave() {
    PlayerSaveData* save = FindCurrentSave();
    // Stays null while no save is current, so callers check the result.
    if (save) save->InitializeRuntimeState();
    return save;
}

void CodexBook::SaveMarks() {
    Preferences::Flush();
}

}  // namespace qm
