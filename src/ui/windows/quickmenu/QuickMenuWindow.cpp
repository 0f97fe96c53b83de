/*
 * Fills a grid with one cell per catalog entry on each show, and opens the entry whose cell is
 * pressed. The cells carry only an index, which is looked up again in _entries at the press. The
 * press then runs as a task: pop the menu, focus the town object if there is one, open the entry.
 * One flag spans that whole task and turns further presses away.
 */
#include "ui/windows/quickmenu/QuickMenuWindow.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/Log.h"
#include "core/ScopeGuard.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/windows/facilities/TownFacilityEntry.h"
#include "ui/windows/quickmenu/QuickMenuCell.h"

namespace qm {

QM_COMPONENT(QuickMenuWindow);

void QuickMenuWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_dimCloseButton", _dimCloseButton);
    fields.Optional("_closeButton", _closeButton);
    fields.Optional("_contentRoot", _contentRoot);
    fields.Optional("_cellTemplate", _cellTemplate);
    fields.Optional("_unlockGuideRoot", _unlockGuideRoot);
}

void QuickMenuWindow::OnInitialize() {
    const auto close = [this] { PopIfTop().Forget(); };
    // One button wired to both fields is reported and subscribed once, so that a press does not
    // ask for two pops.
    if (_closeButton && _closeButton == _dimCloseButton)
        Log::Error("[QuickMenuWindow] _closeButton과 _dimCloseButton이 같은 버튼입니다 — 닫기 버튼 배선을 확인하세요.");
    if (_closeButton) _closeButton->OnClick.Subscribe(this, close);
    if (_dimCloseButton && _dimCloseButton != _closeButton) _dimCloseButton->OnClick.Subscribe(this, close);
}

void QuickMenuWindow::OnShow() {
    RebuildCells();
}

void QuickMenuWindow::OnDestroy() {
    DestroyCells();
}

void QuickMenuWindow::DestroyCells() {
    // The member is emptied before the loop starts, so code run by the destruction finds no
    // half-destroyed list in _spawnedCells.
    for (const auto& cell : std::exchange(_spawnedCells, {})) {
        if (!cell) continue;
        cell->OnClicked.Unsubscribe(this);
        DestroyObject(cell);
    }
}

void QuickMenuWindow::RebuildCells() {
    // Rebuilt from nothing at each show, so locks, labels and visibility follow the state of that
    // moment.
    DestroyCells();
    if (!_cellTemplate || !_contentRoot)
        return Log::Error("[QuickMenuWindow] 셀 템플릿/컨테이너가 배선되지 않아 항목을 그릴 수 없습니다.");
    _entries = QuickMenuCatalog::BuildEntries();
    bool anyLocked = false;
    for (const QuickMenuEntry& entry : _entries) {
        const bool unlocked = entry.IsUnlocked();
        // One locked entry is enough to show the unlock guide; with all of them unlocked it is
        // switched off.
        anyLocked |= !unlocked;
        const auto cell = UITemplateInstantiator::Instantiate(_cellTemplate, _contentRoot);
        cell->Setup(entry.Index(), LoadIcon(entry.Data().IconPath), entry.ResolveLabel(), unlocked, entry.RedDotPath());
        cell->Object().SetName(fmt::format("Entry{}", entry.Index()));
        cell->OnClicked.Subscribe(this, &QuickMenuWindow::HandleCellClicked);
        _spawnedCells.push_back(cell);
    }
    if (!_unlockGuideRoot) return Log::Error("[QuickMenuWindow] 해금 안내 문구가 배선되지 않았습니다.");
    SetActive(_unlockGuideRoot, anyLocked);
}

// Sprites are kept by path across rebuilds, so reopening the menu does not load them again. An
// empty path gives no sprite and leaves no cache entry.
SpriteRef QuickMenuWindow::LoadIcon(const std::string& path) {
    if (path.empty()) return nullptr;
    const auto cached = _spriteCache.find(path);
    if (cached != _spriteCache.end()) return cached->second;
    return _spriteCache[path] = Sprite::Load(path);
}

// A dead cell is turned away before the exchange runs, so it does not leave the flag set with no
// task to clear it.
void QuickMenuWindow::HandleCellClicked(Handle<QuickMenuCell> cell) {
    // A press pops the menu; a second one before that ends would pop the window below.
    if (!cell || std::exchange(_isOpeningEntry, true)) return;
    OpenEntryAsync(cell->EntryIndex()).Forget();
}

Task<> QuickMenuWindow::OpenEntryAsync(int entryIndex) {
    // Clears the flag on every way out, the early return included. It holds a handle and not a
    // bare this, because the window may be destroyed while the pop is awaited.
    const ScopeGuard done([self = Handle(this)] {
        if (self) self->_isOpeningEntry = false;
    });
    const auto found = std::ranges::find(_entries, entryIndex, &QuickMenuEntry::Index);
    if (found == _entries.end()) co_return;
    // Copied because the wait below may outlast the list: a rebuild replaces _entries and would
    // leave the iterator dangling.
    const QuickMenuEntry entry = *found;
    if (UIManager::HasInstance()) co_await UIManager::Instance()->PopIfTop(WindowIds::QuickMenu);
    if (const auto focus = entry.TryGetFocusTileObjectId()) TownFacilityEntry::FocusTileObject(*focus);
    entry.Open();
}

}  // namespace qm
