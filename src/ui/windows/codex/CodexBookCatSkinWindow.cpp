/*
 * Builds the costume book as one card per slot, each holding a grid of costume cells, with an
 * owned total above them. The base class calls Rebuild on show, which writes the summary and then
 * the cards, and each spawned cell is kept in _spawnedCells. That list then serves the search for
 * the first new cell, the clearing of marks and the tap handler. Tapping a cell clears its mark,
 * saves, and opens a preview.
 */
#include "ui/windows/codex/CodexBookCatSkinWindow.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/Log.h"
#include "data/gamedata/rows/CatSkinData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/canvas/layout/GridLayout.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "town/rules/cats/CatSkinLogic.h"
#include "ui/cats/CatSkinSprites.h"
#include "ui/cells/GameItemCell.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/layout/ScrollFocusUtility.h"
#include "ui/windows/codex/CodexBookCells.h"
#include "ui/windows/shop/preview/PreviewWindow.h"

namespace qm {

QM_COMPONENT(CodexBookCatSkinWindow);

namespace {

struct SlotCount {
    int Owned = 0;
    int Total = 0;
};

SlotCount CountSlot(const PlayerSaveData* save, CatSkinSlotType slot) {
    const CatSkinLogic& skins = GameLogic::CatSkin();
    // Without a save nothing counts as owned, but the total is still filled in, so the book can be
    // drawn as 0 of everything.
    return {.Owned = save ? skins.CountOwnedSkinsInSlot(*save, slot) : 0, .Total = skins.CountSkinsInSlot(slot)};
}

}  // namespace

void CodexBookCatSkinWindow::Bind(Fields& fields) {
    CodexBook::Bind(fields);
    fields.Required("_ownedCatSkinCountText", _ownedCatSkinCountText);
    // The prefabs and the content root may be missing; BuildCatSkinCells checks all three before
    // it builds.
    fields.Optional("_slotCardPrefab", _slotCardPrefab);
    fields.Optional("_catSkinCellPrefab", _catSkinCellPrefab);
    fields.Optional("_catSkinContentRoot", _catSkinContentRoot);
}

void CodexBookCatSkinWindow::OnInitialize() {
    CodexBook::OnInitialize();
    _catSkinScrollRect = ScrollFocusUtility::FindScrollRect(_catSkinContentRoot);
}

void CodexBookCatSkinWindow::Rebuild() {
    // The summary needs no prefab, so it is written even when the cells can't be built.
    RefreshSummary();
    BuildCatSkinCells();
}

void CodexBookCatSkinWindow::RefreshSummary() {
    const PlayerSaveData* save = LoadedSave();
    SlotCount all;
    for (const CatSkinSlotType slot : CatSkinLogic::SlotDisplayOrder) {
        const SlotCount count = CountSlot(save, slot);
        // Adds up the slots: 3 of 10 in one and 2 of 5 in another show as "5/15".
        all.Owned += count.Owned;
        all.Total += count.Total;
    }
    _ownedCatSkinCountText->SetText(fmt::format("{}/{}", all.Owned, all.Total));
}

void CodexBookCatSkinWindow::BuildCatSkinCells() {
    // Old cards go first, so a repeated build neither doubles the cards nor leaves stale handles
    // in the list.
    DestroyCells();
    if (!_slotCardPrefab || !_catSkinCellPrefab || !_catSkinContentRoot)
        return Log::Warning(
            "[CodexBookCatSkinWindow] 부위 카드/코스튬 셀 프리팹 또는 콘텐츠 루트가 연결되지 않았습니다.");
    const PlayerSaveData* save = LoadedSave();
    for (const CatSkinSlotType slot : CatSkinLogic::SlotDisplayOrder) BuildSlotCard(save, slot);
}

void CodexBookCatSkinWindow::BuildSlotCard(const PlayerSaveData* save, CatSkinSlotType slot) {
    const CatSkinLogic& skins = GameLogic::CatSkin();
    const std::vector<const CatSkinData*> rows = skins.GetSkinsBySlot(slot);
    // A slot without costumes gets no card at all.
    if (rows.empty()) return;

    const auto card = UITemplateInstantiator::Instantiate(_slotCardPrefab, _catSkinContentRoot);
    const SlotCount count = CountSlot(save, slot);
    SpriteRef icon;
    std::string name;
    if (const CatSkinSlotTypeData* slotData = skins.TryGetSlotTypeData(slot)) {
        // A missing path, sprite or slot row is logged and leaves the icon or name empty; the card
        // is still built with its counts and cells.
        if (slotData->ActiveIconPath.empty()) {
            Log::Error("[CodexBookCatSkinWindow] Missing ActiveIconPath for slot: {}", slot);
        } else if (!(icon = LoadCatSkinSprite(slotData->ActiveIconPath))) {
            Log::Error("[CodexBookCatSkinWindow] Sprite not found: {}", slotData->ActiveIconPath);
        }
        name = LocalizeRequired("CodexBookCatSkinWindow", slotData->NameKey);
    } else {
        Log::Error("[CodexBookCatSkinWindow] Missing CatSkinSlotTypeData for slot: {}", slot);
    }
    card->Header()->Setup(std::move(icon), name, count.Owned, count.Total);

    const Handle<SceneObject> grid = &card->CellGrid()->Object();
    // Empties the new card's grid of whatever children the prefab brought, so that it holds just
    // the cells spawned below.
    for (const auto& child : grid->Children()) DestroyObject(child);
    for (const CatSkinData* skin : rows) {
        // A negative count is shown as 0, and the cell is then dimmed like one that isn't owned.
        const int owned = save ? std::max(skins.GetOwnedCount(*save, skin->Index), 0) : 0;
        const auto cell = UITemplateInstantiator::Instantiate(_catSkinCellPrefab, grid);
        cell->ItemCell()->Setup(LoadCatSkinSprite(skin->IconPath), std::to_string(owned), GameItemType::CatSkin,
                                skin->Index);
        cell->ItemCell()->SetDimmed(owned < 1);
        cell->Object().SetName(fmt::format("Skin{}", skin->Index));
        cell->OnClicked.Subscribe(this, &CodexBookCatSkinWindow::HandleCellClicked);
        // The dot needs both ownership and an unread mark, so a costume that isn't owned never
        // shows as new here.
        cell->Setup(slot, skin->Index,
                    owned >= 1 && CodexBookRedDotService::IsCodexBookCatSkinUnread(slot, skin->Index));
        _spawnedCells.push_back(cell);
    }
}

void CodexBookCatSkinWindow::DestroyCells() {
    // The list is emptied before the walk, and handles whose cell is already gone are skipped.
    for (const auto& cell : std::exchange(_spawnedCells, {})) {
        if (cell) cell->OnClicked.Unsubscribe(this);
    }
    if (!_catSkinContentRoot) return;
    // Destroys every child of the content root, so nothing meant to outlast a rebuild can be
    // placed there.
    for (const auto& card : _catSkinContentRoot->Children()) DestroyObject(card);
}

bool CodexBookCatSkinWindow::ClearListedMarks() {
    bool cleared = false;
    for (const auto& cell : _spawnedCells) {
        // Asks the service and not the cell's own flag, so an unread mark hidden on an unowned
        // costume is cleared as well.
        if (!cell || cell->SkinId() <= 0 ||
            !CodexBookRedDotService::IsCodexBookCatSkinUnread(cell->SlotType(), cell->SkinId()))
            continue;
        CodexBookRedDotService::ClearCodexBookCatSkinUnread(cell->SlotType(), cell->SkinId(), false);
        cell->SetIsNewDiscovered(false);
        // Tells ClearActiveRedDots that a save is due, which it then does once for the whole list.
        cleared = true;
    }
    return cleared;
}

Handle<UIRect> CodexBookCatSkinWindow::FirstNewCell() const {
    // Cells were added in slot display order, so the first match is the topmost new one. Null when
    // none is new, and the show then doesn't scroll.
    const auto cell = std::ranges::find_if(_spawnedCells, [](const auto& c) { return c->IsNewDiscovered(); });
    return cell == _spawnedCells.end() ? nullptr : (*cell)->GetComponent<UIRect>();
}

void CodexBookCatSkinWindow::HandleCellClicked(CatSkinSlotType slot, int skinId) {
    // Comes before the mark is touched, so a tap dropped during an opening preview leaves the
    // costume unread.
    if (!MayOpenPreview()) return;
    if (CodexBookRedDotService::IsCodexBookCatSkinUnread(slot, skinId)) {
        CodexBookRedDotService::ClearCodexBookCatSkinUnread(slot, skinId, false);
        // Looks the cell up by id alone, without comparing the slot.
        const auto cell =
            std::ranges::find_if(_spawnedCells, [skinId](const auto& c) { return c->SkinId() == skinId; });
        if (cell != _spawnedCells.end()) (*cell)->SetIsNewDiscovered(false);
        SaveMarks();
    }
    if (skinId >= 1) OpenPreview(PreviewWindow::OpenJustPreviewAsync({GameItemType::CatSkin, 1, skinId}, true));
}

}  // namespace qm
