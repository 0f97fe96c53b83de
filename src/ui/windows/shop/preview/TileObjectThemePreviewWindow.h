#pragma once

#include <utility>
#include <vector>

#include "ui/palette/TileObjectPaletteSelection.h"
#include "ui/stack/UIWindow.h"

namespace qm {

class Button;
class GameItemCell;
class Image;
class Label;
class PaletteSelectorView;
class PreviewSceneLoader;
class RawImage;
class Scene;
class ScrollView;
class TileObjectThemePreviewController;

/// Shows a theme laid out as it would stand in the town, in any of its palettes, above a row of its members.
class TileObjectThemePreviewWindow final : public UIWindow {
public:
    enum class Mode {
        /// A theme that the player may get.
        Showcase,
        /// What the player has never owned is darkened, and the rest counted.
        Collection
    };

    static Task<Handle<TileObjectThemePreviewWindow>> OpenAsync(int themeIndex, Mode mode, int paletteIndex);

    void Setup(int themeIndex, Mode mode, int paletteIndex);

private:
    struct Member {
        int TileObjectId;
        Handle<GameItemCell> Cell;
    };

    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;

    void SetPaletteSelection(PaletteSelectionRef selection);
    void Refresh();
    void RefreshHeading();
    void BuildMemberCells();
    void ClearMemberCells();
    Task<> SetUpStageAsync(Handle<Scene> scene);
    void HandlePaletteSelectionChanged();
    int PaletteOf(int tileObjectId) const {
        return _paletteSelection ? _paletteSelection->GetPalette(tileObjectId) : 0;
    }

    Handle<Label> _themeNameText;
    Handle<Label> _ownedMemberCountText;
    Handle<Image> _themeIconImage;
    Handle<Image> _themeBackgroundImage;
    Handle<Image> _backGradationImage;
    Handle<Image> _buttonGradationImage;
    Handle<RawImage> _previewRawImage;
    Handle<GameItemCell> _memberCellPrefab;
    Handle<ScrollView> _memberCellScrollRect;
    Handle<PaletteSelectorView> _paletteSelector;
    Handle<Button> _closeButton;
    Handle<PreviewSceneLoader> _sceneLoader;

    int _themeIndex = 0;
    Mode _mode = Mode::Showcase;
    PaletteSelectionRef _paletteSelection;
    std::vector<Member> _members;
    Handle<TileObjectThemePreviewController> _previewController;
};

}  // namespace qm
