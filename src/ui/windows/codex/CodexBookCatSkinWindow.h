/*
 * Fills in the hooks that CodexBook calls on show and hide. They share _spawnedCells: Rebuild
 * fills it, the mark and focus hooks walk it, and DestroyCells empties it.
 */
#pragma once

#include <vector>

#include "data/types/CatTypes.h"
#include "engine/templates/Template.h"
#include "ui/windows/codex/CodexBook.h"

namespace qm {

class CodexBookCatSkinItemCell;
class CodexBookCatSkinSlotCard;
class Label;
class PlayerSaveData;

/// The costume book: a card for each slot, with every costume that can be worn in it, dimmed until owned.
class CodexBookCatSkinWindow final : public CodexBook {
public:
    // Refers to the live list, whose contents are replaced on every rebuild.
    const std::vector<Handle<CodexBookCatSkinItemCell>>& Cells() const { return _spawnedCells; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;

    void Rebuild() override;
    void DestroyCells() override;
    bool ClearListedMarks() override;
    Handle<ScrollView> ScrollRect() const override { return _catSkinScrollRect; }
    Handle<UIRect> FirstNewCell() const override;

    void RefreshSummary();
    void BuildCatSkinCells();
    void BuildSlotCard(const PlayerSaveData* save, CatSkinSlotType slot);
    void HandleCellClicked(CatSkinSlotType slot, int skinId);

    Handle<Label> _ownedCatSkinCountText;
    Handle<CodexBookCatSkinSlotCard> _slotCardPrefab;
    Handle<CodexBookCatSkinItemCell> _catSkinCellPrefab;
    Handle<SceneObject> _catSkinContentRoot;
    // Looked up once from the content root in OnInitialize; while it is null, a show skips the
    // scroll.
    Handle<ScrollView> _catSkinScrollRect;
    // In display order, slot by slot, which FirstNewCell relies on.
    std::vector<Handle<CodexBookCatSkinItemCell>> _spawnedCells;
};

}  // namespace qm
