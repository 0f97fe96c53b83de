/*
 * Declares the cat page as a final CodexBook. Its private overrides supply rebuilding, teardown,
 * mark clearing and the scroll targets, and are reached through the base class.
 */
#pragma once

#include <string_view>
#include <vector>

#include "ui/windows/codex/CodexBook.h"

namespace qm {

class CodexBookCatCell;
class Label;

/// The cat book: every kind of cat in the cat table, a silhouette until the player has adopted one.
class CodexBookWindow final : public CodexBook {
public:
    static constexpr std::string_view UndiscoveredName = "???";

    const std::vector<Handle<CodexBookCatCell>>& Cells() const { return _spawnedCodexBookCatCells; }

    // Only declared here and defined in the .cpp; the members below take it by reference, so the
    // incomplete type is enough. It is public because a helper outside the class names it.
    struct CatCollection;

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;

    void Rebuild() override;
    void DestroyCells() override;
    bool ClearListedMarks() override;
    Handle<ScrollView> ScrollRect() const override { return _codexBookCatScrollRect; }
    Handle<UIRect> FirstNewCell() const override;
    void HandleCloseClicked() override;

    void RefreshSummary(const CatCollection& collection);
    void BuildCodexBookCatCells(const CatCollection& collection);
    void HandleCellClicked(int catId);

    Handle<Label> _discoveredCatCountText;
    Handle<SceneObject> _codexBookCatScrollViewObject;
    Handle<CodexBookCatCell> _codexBookCatCellPrefab;
    // Falls back to the window's own object in OnInitialize when left unset.
    Handle<SceneObject> _codexBookCatCellRoot;
    Handle<ScrollView> _codexBookCatScrollRect;
    std::vector<Handle<CodexBookCatCell>> _spawnedCodexBookCatCells;
};

}  // namespace qm
