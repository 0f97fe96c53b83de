/*
 * Builds the cat page of the codex from the cat table, with the save deciding what each cell
 * reveals. Rebuild reads the save once into a collection and gives it to both the summary and the
 * cells, so the two agree. Ownership and discovery are read apart: counts and appearances come
 * from the cats in the save, discovery from the ids adopted at least once. The spawned cells stay
 * in a list that mark clearing, the first-new lookup and taps work on.
 */
#include "ui/windows/codex/CodexBookWindow.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatData.h"
#include "data/savedata/PlayerSaveData.h"
#include "data/savedata/cats/CatsSaveDomain.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/codex/CodexBookCells.h"
#include "ui/windows/shop/preview/PreviewWindow.h"

namespace qm {

QM_COMPONENT(CodexBookWindow);

/// What the save says about the kinds of cat.
struct CodexBookWindow::CatCollection {
    // Keyed by cat id. An id with no cat in the save has no entry, which BuildCodexBookCatCells
    // reads as 0.
    std::map<int, int> OwnedCountById;
    std::map<int, CatAppearanceOwnership> AppearanceById;
    // Filled from another list than the counts, so an id can be here without an entry in
    // OwnedCountById.
    std::set<int> Discovered;
};

namespace {

using CatCollection = CodexBookWindow::CatCollection;

CatCollection ReadCollection(const PlayerSaveData* save) {
    CatCollection collection;
    // An empty collection makes each cell undiscovered with a count of 0, so the page can still be
    // built without a save.
    if (!save) return collection;
    const bool hasTable = GameDataContainer::IsInitialized();
    for (const auto& cat : save->CatsDomain().Cats()) {
        if (!cat || cat->CatId <= 0) continue;
        // The first cat of an id creates its entry at 0 before the increment: cats with ids 4, 4
        // and 7 give 4 a count of 2 and 7 a count of 1.
        ++collection.OwnedCountById[cat->CatId];
        collection.AppearanceById[cat->CatId].Add(cat->BodyShape, cat->TailLength);
    }
    for (const int catId : save->CatsDomain().AdoptCatAtLeastOnce()) {
        // Once the table is loaded, ids it does not list are dropped, so the summary cannot show
        // more discovered than its total. Stored ids 1, 2 and 99, with 99 not in the table, count
        // as 2. Before that, each positive id is kept.
        if (catId > 0 && (!hasTable || GameDataContainer::CatsByIndex().Contains(catId)))
            collection.Discovered.insert(catId);
    }
    return collection;
}

/// The translation, or the table's own text with an error when there is none.
std::string LocalizeOr(std::string_view term, std::string_view fallback) {
    std::string text = LocalizeRequired("CodexBookWindow", term);
    return text.empty() ? std::string(fallback) : text;
}

}  // namespace

void CodexBookWindow::Bind(Fields& fields) {
    CodexBook::Bind(fields);
    fields.Required("_discoveredCatCountText", _discoveredCatCountText);
    // Required, since OnInitialize dereferences it to find the scroll view.
    fields.Required("_codexBookCatScrollViewObject", _codexBookCatScrollViewObject);
    fields.Optional("_codexBookCatCellPrefab", _codexBookCatCellPrefab);
    fields.Optional("_codexBookCatCellRoot", _codexBookCatCellRoot);
}

void CodexBookWindow::OnInitialize() {
    CodexBook::OnInitialize();
    _codexBookCatScrollRect = _codexBookCatScrollViewObject->GetComponent<ScrollView>();
    // With no root wired, the cells are spawned under the window's own object.
    if (!_codexBookCatCellRoot) _codexBookCatCellRoot = &Object();
}

void CodexBookWindow::Rebuild() {
    const CatCollection collection = ReadCollection(LoadedSave());
    RefreshSummary(collection);
    BuildCodexBookCatCells(collection);
}

void CodexBookWindow::RefreshSummary(const CatCollection& collection) {
    const std::size_t total = GameDataContainer::IsInitialized() ? GameDataContainer::CatsByIndex().size() : 0;
    _discoveredCatCountText->SetText(fmt::format("{}/{}", collection.Discovered.size(), total));
}

void CodexBookWindow::BuildCodexBookCatCells(const CatCollection& collection) {
    // The old cells go even when one of the checks below ends the build early.
    DestroyCells();
    if (!_codexBookCatCellPrefab) return Log::Warning("[CodexBookWindow] CodexBookCatCell prefab is null.");
    if (!GameDataContainer::IsInitialized()) return;

    // Looked up once, ahead of the loop, because the cells share both texts.
    const std::string ownedCountFormat = Localize("UI/CodexBook/OwnedCatCount");
    const std::string undiscoveredDescription = LocalizeRequired("CodexBookWindow", "UI/CodexBook/UndiscoveredFriend");

    // Pointers are sorted in place of rows, so no CatData is copied. Cells follow ascending Index
    // whatever order the table yields.
    std::vector<const CatData*> rows;
    for (const auto& [index, row] : GameDataContainer::CatsByIndex()) rows.push_back(&row);
    std::ranges::sort(rows, {}, &CatData::Index);

    // The number is the cat's place in the sorted list, not its id: ids 2, 5 and 9 are numbered 1,
    // 2 and 3.
    for (int number = 1; const CatData* row : rows) {
        const int catId = row->Index;
        const bool discovered = collection.Discovered.contains(catId);
        const auto owned = collection.OwnedCountById.find(catId);
        const auto appearance = collection.AppearanceById.find(catId);
        const auto cell = UITemplateInstantiator::Instantiate(_codexBookCatCellPrefab, _codexBookCatCellRoot);
        cell->Object().SetName(fmt::format("Cat{}", catId));
        cell->OnClicked.Subscribe(this, &CodexBookWindow::HandleCellClicked);
        // Until discovery the name and description are placeholders and an unread mark is held
        // back, but the owned count and appearance are passed on either way.
        cell->Setup(catId, number++, Sprite::Load(row->IconPath),
                    discovered ? LocalizeOr(fmt::format("Cat/{}/Name", catId), row->Name) : UndiscoveredName,
                    discovered ? LocalizeOr(fmt::format("Cat/{}/Description", catId), row->Description)
                               : undiscoveredDescription,
                    owned == collection.OwnedCountById.end() ? 0 : owned->second, discovered,
                    discovered && CodexBookRedDotService::IsCodexBookCatUnread(catId), ownedCountFormat,
                    appearance == collection.AppearanceById.end() ? CatAppearanceOwnership{} : appearance->second);
        _spawnedCodexBookCatCells.push_back(cell);
    }
}

void CodexBookWindow::DestroyCells() {
    // The list is emptied before any cell is destroyed, so nothing can reach a dying cell through
    // it.
    for (const auto& cell : std::exchange(_spawnedCodexBookCatCells, {})) {
        if (!cell) continue;
        cell->OnClicked.Unsubscribe(this);
        DestroyObject(cell);
    }
}

bool CodexBookWindow::ClearListedMarks() {
    bool cleared = false;
    for (const auto& cell : _spawnedCodexBookCatCells) {
        // Unread is asked first because the result must tell whether a mark was really there. It
        // asks the service and not the badge, so an undiscovered cat's mark, which shows no badge,
        // is cleared as well.
        if (!cell || cell->CatId() <= 0 || !CodexBookRedDotService::IsCodexBookCatUnread(cell->CatId())) continue;
        CodexBookRedDotService::ClearCodexBookCatUnread(cell->CatId(), false);
        cell->SetIsNewDiscovered(false);
        cleared = true;
    }
    return cleared;
}

Handle<UIRect> CodexBookWindow::FirstNewCell() const {
    // The cells stand in ascending cat id, so this finds the new cat with the lowest id, or gives
    // null when none is new.
    const auto cell =
        std::ranges::find_if(_spawnedCodexBookCatCells, [](const auto& c) { return c->IsNewDiscovered(); });
    return cell == _spawnedCodexBookCatCells.end() ? nullptr : (*cell)->GetComponent<UIRect>();
}

void CodexBookWindow::HandleCloseClicked() {
    // The red dots are dealt with before the base handler gets to close the window.
    ClearActiveRedDots();
    CodexBook::HandleCloseClicked();
}

void CodexBookWindow::HandleCellClicked(int catId) {
    // Leaves before any mark is touched, so a refused tap keeps the cat unread.
    if (catId < 1 || !MayOpenPreview()) return;
    const auto cell =
        std::ranges::find_if(_spawnedCodexBookCatCells, [catId](const auto& c) { return c->CatId() == catId; });
    // A cat with no listed cell counts as undiscovered; its preview still opens, with the flag
    // false.
    const bool discovered = cell != _spawnedCodexBookCatCells.end() && (*cell)->IsDiscovered();
    // The mark is cleared even when no cell lists the cat, and SaveMarks runs only if there was
    // one.
    if (CodexBookRedDotService::IsCodexBookCatUnread(catId)) {
        CodexBookRedDotService::ClearCodexBookCatUnread(catId, false);
        if (cell != _spawnedCodexBookCatCells.end()) (*cell)->SetIsNewDiscovered(false);
        SaveMarks();
    }
    OpenPreview(PreviewWindow::OpenJustPreviewAsync({GameItemType::Cat, 1, catId}, discovered));
}

}  // namespace qm
