/*
 * Turns the save's cat records into a scrolling list of cells and keeps those cells in step with
 * later changes. Build sorts the usable records and spawns a cell for each, then leaves the
 * culling to the next Update. After that, a change of name, happiness or costume finds its cell by
 * instance id and touches that cell alone, while a change of favourite also reorders the cells
 * without spawning new ones. The selected id is held apart from the cells, so a rebuild can mark
 * the same cat again.
 */
#include "ui/windows/ownedcat/OwnedCatListView.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Preferences.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/scene/Fields.h"
#include "engine/text/Localization.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/windows/catskin/CatSkinWindow.h"
#include "ui/windows/ownedcat/OwnedCatCell.h"

namespace qm {

QM_COMPONENT(OwnedCatListView);

namespace {

// Content must exceed the viewport by more than this before the list scrolls, which keeps the
// range that NormalizedOffset divides by above zero.
constexpr float MinScrollableExtent = 0.0001f;

/// The normalised position that puts `centre` at `pivot` of the viewport along one axis, measured from the start.
float NormalizedOffset(float centreFromStart, float contentExtent, float viewportExtent, float pivot) {
    // The caller must pass content larger than the viewport: the clamp needs ordered limits, and
    // the last line divides by this range.
    const float range = contentExtent - viewportExtent;
    // With content 1000, viewport 400 and pivot 0.5, a centre at 500 gives an offset of 300 out of
    // 600, so 0.5. A centre at 100 would give -100 and is held at 0, so the first cells stay short
    // of the pivot.
    const float offset = std::clamp(centreFromStart - viewportExtent * pivot, 0.f, range);
    return std::clamp(offset / range, 0.f, 1.f);
}

}  // namespace

void OwnedCatListView::Bind(Fields& fields) {
    fields.Optional("_cellPrefab", _cellPrefab);
    fields.Optional("_cellRoot", _cellRoot);
    fields.Optional("_scrollRect", _scrollRect);
    fields.Value("_scrollTargetViewportPivot", _scrollTargetViewportPivot);
}

void OwnedCatListView::Awake() {
    // Scrolling moves the cells without a rebuild, so visibility is tested again on each change of
    // position.
    if (_scrollRect) _scrollRect->OnValueChanged.Subscribe(this, [this](Vec2) { CullHiddenCells(); });
}

// While it is shown, the list dresses its cats as the costume window changes them.
void OwnedCatListView::OnEnable() {
    CatSkinWindow::OnEquippedSkinsChanged().Subscribe(this, &OwnedCatListView::HandleEquippedSkinsChanged);
}

// The event is reached through the window's class, not through one window, so the list must take
// its own subscription back. Costume changes made while the list is disabled do not reach the
// cells this way.
void OwnedCatListView::OnDisable() {
    CatSkinWindow::OnEquippedSkinsChanged().Unsubscribe(this, &OwnedCatListView::HandleEquippedSkinsChanged);
}

void OwnedCatListView::Update() {
    // The flag is lowered as it is read, so one request leads to one cull.
    if (std::exchange(_isCullPending, false)) CullHiddenCells();
}

void OwnedCatListView::CullHiddenCells() {
    if (!_scrollRect) return;
    // Viewport and cells are compared in screen space, because the cells sit inside content that
    // moves under the viewport.
    const Rect view = _scrollRect->Viewport().ScreenBounds();
    for (const auto& cell : _spawnedCells)
        cell->SetOnScreen(view.Overlaps(cell->GetComponent<UIRect>()->ScreenBounds()));
}

std::vector<std::shared_ptr<CatSaveRecord>> OwnedCatListView::BuildOrderedCats(const PlayerSaveData& playerData,
                                                                               SortMode sortMode) {
    struct Entry {
        std::shared_ptr<CatSaveRecord> Cat;
        int OwnedOrder;
    };
    std::vector<Entry> entries;
    const auto& cats = playerData.Cats();
    // The index in the save is noted before any record is skipped; gaps do no harm, as only the
    // order of the numbers counts.
    for (int i = 0; i < std::ssize(cats); ++i) {
        const auto& cat = cats[i];
        // A record without an instance id is left out because FindCell could never reach its cell.
        if (cat && cat->CatId > 0 && !cat->CatInstanceId.empty()) entries.push_back({cat, i});
    }
    const bool byHappiness = sortMode == SortMode::HappinessAscending;
    // No two entries share an OwnedOrder, so ties always resolve and the result is the same on
    // every run. Take A with happiness 80, B a favourite with 90, and C with 20, adopted in that
    // order: by happiness the list reads B, C, A, and by adoption B, A, C.
    std::ranges::sort(entries, [byHappiness](const Entry& a, const Entry& b) {
        if (a.Cat->IsFavorite != b.Cat->IsFavorite) return a.Cat->IsFavorite;
        if (byHappiness && a.Cat->HappinessValue != b.Cat->HappinessValue)
            return a.Cat->HappinessValue < b.Cat->HappinessValue;
        return a.OwnedOrder < b.OwnedOrder;
    });
    std::vector<std::shared_ptr<CatSaveRecord>> ordered;
    ordered.reserve(entries.size());
    for (Entry& entry : entries) ordered.push_back(std::move(entry.Cat));
    return ordered;
}

std::string OwnedCatListView::ResolveCatName(const CatSaveRecord& cat) {
    if (!cat.CatName.empty()) return cat.CatName;
    // Without a kind or loaded game data the result is an empty string, not an error.
    if (cat.CatId <= 0 || !GameDataContainer::IsInitialized()) return {};
    const CatData* row = GameDataContainer::CatsByIndex().Find(cat.CatId);
    if (!row || row->Index <= 0) return {};
    // A row with Index 7 is looked up as "Cat/7/Name"; if that text is empty, the row's own Name
    // stands in and the gap is logged.
    const std::string term = fmt::format("Cat/{}/Name", row->Index);
    if (std::string name = Localization::Get(term); !name.empty()) return name;
    Log::Error("[OwnedCatListView] Missing localization: {}", term);
    return row->Name;
}

void OwnedCatListView::Build(PlayerSaveData& playerData, SortMode sortMode, bool showNewRedDot) {
    // The old cells go before the prefab is checked, so a list without a prefab ends up empty
    // rather than stale.
    Clear();
    if (!_cellPrefab) {
        Log::Warning("[OwnedCatListView] OwnedCatCell 프리팹이 바인딩되지 않았습니다(후속 에디터 작업).");
        return;
    }
    _sortMode = sortMode;
    // Without a separate root, the cells become children of the list's own object.
    const ObjectRef root = _cellRoot ? ObjectRef(_cellRoot) : ObjectRef(Object());
    for (const auto& cat : BuildOrderedCats(playerData, sortMode)) {
        // The defaults are filled in before the cell setup below reads the record.
        cat->EnsureDefaults();
        const auto cell = UITemplateInstantiator::Instantiate(_cellPrefab, root);
        cell->OnClicked.Subscribe(this, &OwnedCatListView::HandleCellClicked);
        const bool isNew = showNewRedDot && OwnedCatRedDotService::IsOwnedCatUnread(cat->CatInstanceId);
        cell->Setup(cat->CatInstanceId, cat->CatId, CatSkinLogic::GetAllEquippedSkinIds(*cat), ResolveCatName(*cat),
                    isNew, cat->IsFavorite, cat->BodyShape, cat->TailLength);
        cell->SetHappiness(cat->HappinessValue);
        _spawnedCells.push_back(cell);
    }
    _isCullPending = true;
    // New cells know nothing of the selection, so the kept id is applied to them here; an empty id
    // selects none.
    for (const auto& cell : _spawnedCells)
        cell->SetSelected(!_selectedCatInstanceId.empty() && cell->CatInstanceId() == _selectedCatInstanceId);
}

void OwnedCatListView::Clear() {
    // The member is emptied first, so the list no longer holds the cells while they are being
    // destroyed.
    for (const auto& cell : std::exchange(_spawnedCells, {})) {
        if (!cell) continue;
        cell->OnClicked.Unsubscribe(this);
        DestroyObject(cell);
    }
}

void OwnedCatListView::SetSelected(std::string_view catInstanceId, bool autoScroll) {
    // The id is kept even if no cell carries it yet; a later Build then marks the matching cell.
    _selectedCatInstanceId = std::string(catInstanceId);
    for (const auto& cell : _spawnedCells) {
        cell->SetSelected(!_selectedCatInstanceId.empty() && cell->CatInstanceId() == _selectedCatInstanceId);
    }
    if (autoScroll) ScrollToSelected();
}

std::string OwnedCatListView::FirstCatInstanceId() const {
    for (const auto& cell : _spawnedCells) {
        if (!cell->CatInstanceId().empty()) return cell->CatInstanceId();
    }
    return {};
}

Handle<OwnedCatCell> OwnedCatListView::FindCell(std::string_view catInstanceId) const {
    // An empty id means no cat, so it never matches a cell.
    if (catInstanceId.empty()) return nullptr;
    const auto found = std::ranges::find(_spawnedCells, catInstanceId, &OwnedCatCell::CatInstanceId);
    return found == _spawnedCells.end() ? nullptr : *found;
}

void OwnedCatListView::UpdateHappiness(std::string_view catInstanceId, int happinessValue) {
    if (const auto cell = FindCell(catInstanceId)) cell->SetHappiness(happinessValue);
}

void OwnedCatListView::RefreshFavorite(std::string_view catInstanceId) {
    PlayerSaveData* playerData = FindCurrentSave();
    const auto cat = playerData ? playerData->GetCatByInstanceId(std::string(catInstanceId)) : nullptr;
    if (!cat) return;
    if (const auto cell = FindCell(catInstanceId)) cell->SetFavorite(cat->IsFavorite);

    std::vector<Handle<OwnedCatCell>> reordered;
    reordered.reserve(_spawnedCells.size());
    // Existing cells are put in the order of the save, under the sort mode of the last Build. With
    // cells A, B, C and C newly a favourite, the result is C, A, B.
    for (const auto& ordered : BuildOrderedCats(*playerData, _sortMode)) {
        if (const auto cell = FindCell(ordered->CatInstanceId)) reordered.push_back(cell);
    }
    // Cells whose cat is no longer in the ordered records go to the end in their old order, so no
    // cell drops out of the vector undestroyed.
    for (const auto& cell : _spawnedCells) {
        if (std::ranges::find(reordered, cell) == reordered.end()) reordered.push_back(cell);
    }
    // The scene order and the vector must agree, since FirstCatInstanceId relies on the vector's
    // order.
    for (int i = 0; i < std::ssize(reordered); ++i) reordered[i]->Object().SetSiblingIndex(i);
    _spawnedCells = std::move(reordered);
    _isCullPending = true;
    // The view follows the selected cat, which need not be the one whose heart changed.
    ScrollToSelected();
}

void OwnedCatListView::RefreshEquippedSkins(const CatSaveRecord& cat) {
    if (const auto cell = FindCell(cat.CatInstanceId))
        cell->RefreshEquippedSkins(CatSkinLogic::GetAllEquippedSkinIds(cat));
}

void OwnedCatListView::RefreshCatName(const CatSaveRecord& cat) {
    if (const auto cell = FindCell(cat.CatInstanceId)) cell->SetCatName(ResolveCatName(cat));
}

void OwnedCatListView::RefreshEquippedSkins(PlayerSaveData& playerData,
                                            const std::set<std::string>& dirtyCatInstanceIds) {
    for (const std::string& id : dirtyCatInstanceIds) {
        // The cell is looked for first, so the save is not searched for cats that are not listed.
        if (const auto cat = FindCell(id) ? playerData.GetCatByInstanceId(id) : nullptr) RefreshEquippedSkins(*cat);
    }
}

void OwnedCatListView::HandleEquippedSkinsChanged(const std::string& catInstanceId) {
    PlayerSaveData* playerData = FindCurrentSave();
    if (!playerData || !FindCell(catInstanceId)) return;
    if (const auto cat = playerData->GetCatByInstanceId(catInstanceId)) RefreshEquippedSkins(*cat);
}

void OwnedCatListView::HandleCellClicked(const std::string& catInstanceId) {
    if (!catInstanceId.empty() && OwnedCatRedDotService::IsOwnedCatUnread(catInstanceId)) {
        OwnedCatRedDotService::ClearOwnedCatUnread(catInstanceId, false);
        if (const auto cell = FindCell(catInstanceId)) cell->SetIsNew(false);
        Preferences::Flush();
    }
    // Raised for read and unread cats alike, and last, so that a subscriber finds the mark already
    // cleared.
    OnCellClicked.Raise(catInstanceId);
}

void OwnedCatListView::ClearAllUnreadRedDots() {
    bool cleared = false;
    for (const auto& cell : _spawnedCells) {
        const std::string& id = cell->CatInstanceId();
        if (id.empty() || !OwnedCatRedDotService::IsOwnedCatUnread(id)) continue;
        OwnedCatRedDotService::ClearOwnedCatUnread(id, false);
        cell->SetIsNew(false);
        cleared = true;
    }
    // One flush covers all the marks cleared in the loop, and none happens if there were none.
    if (cleared) Preferences::Flush();
}

void OwnedCatListView::ScrollToSelected() {
    const auto cell = FindCell(_selectedCatInstanceId);
    if (!_scrollRect || !cell || !_scrollRect->Content()) return;
    // The cells may have just been spawned or reordered, so the layout is brought up to date
    // before anything is measured.
    Canvas::ForceUpdate();
    const UIRect& content = *_scrollRect->Content();
    const Rect contentRect = content.LocalRect();
    // Measured in the content's own space, the centre does not depend on the current scroll
    // position.
    const Vec2 centre = cell->GetComponent<UIRect>()->BoundsIn(content.Object()).Center();
    const UIRect& viewport = _scrollRect->Viewport();
    const float pivot = _scrollTargetViewportPivot;
    if (_scrollRect->IsVertical() && contentRect.Height() - viewport.Height() > MinScrollableExtent) {
        // The offset is measured down from the top, while the vertical position is 1 at the top,
        // hence the subtraction. With heights 1000 and 400, pivot 0.5 and a centre 350 below the
        // top, the offset is 150 of 600, so the position is 0.75.
        _scrollRect->SetVerticalNormalizedPosition(
            1 - NormalizedOffset(contentRect.Max.y - centre.y, contentRect.Height(), viewport.Height(), pivot));
    }
    if (_scrollRect->IsHorizontal() && contentRect.Width() - viewport.Width() > MinScrollableExtent) {
        // The horizontal position already runs from the left edge, so it needs no reversal.
        _scrollRect->SetHorizontalNormalizedPosition(
            NormalizedOffset(centre.x - contentRect.Min.x, contentRect.Width(), viewport.Width(), pivot));
    }
}

}  // namespace qm
