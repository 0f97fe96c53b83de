#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/windows/codex/CodexBook.h"

namespace qm {

class CodexBookThemeCell;
class Label;

/// The theme book: every set of decorations, how much of it the player has owned, and its layout in each palette.
class CodexBookThemeWindow final : public CodexBook {
public:
    static constexpr std::string_view ThemePreviewSpriteFolder = "Art/Sprite/UI/Codex";
    static constexpr int DefaultPaletteIndex = 1;

    /// The baked picture of a theme's layout in one of its palettes.
    static std::string PreviewSpritePath(int themeIndex, int paletteIndex);

    const std::vector<Handle<CodexBookThemeCell>>& Cells() const { return _spawnedThemeCells; }

private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnFocus() override;

    void Rebuild() override;
    void DestroyCells() override;
    bool ClearListedMarks() override;
    Handle<ScrollView> ScrollRect() const override { return _themeCellScrollRect; }
    Handle<UIRect> FirstNewCell() const override;

    void RefreshSummary();
    void BuildThemeCells();
    void RefreshThemeCellBadges();
    Handle<CodexBookThemeCell> FindCell(int themeIndex) const;
    void HandleCellClicked(int themeIndex);
    void HandlePaletteSelected(int themeIndex, int paletteIndex);

    Handle<Label> _ownedMemberCountText;
    Handle<CodexBookThemeCell> _themeCellPrefab;
    Handle<SceneObject> _themeCellRoot;
    Handle<ScrollView> _themeCellScrollRect;
    std::vector<Handle<CodexBookThemeCell>> _spawnedThemeCells;
};

}  // namespace qm
