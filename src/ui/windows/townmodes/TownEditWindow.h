#pragma once

#include <vector>

#include "data/gamedata/rows/TileObjectData.h"
#include "ui/stack/UIWindow.h"
#include "ui/windows/townmodes/TownModeLayerTabs.h"

namespace qm {

class Button;
class Image;
class ITownEditMode;
class Label;
class ThemePackageCompactCell;

/// Lies over the town for as long as edit mode lasts. It switches the edited layer and names the selection's theme.
class TownEditWindow final : public UIWindow {
private:
    void Bind(Fields& fields) override;
    void OnInitialize() override;
    void OnShow() override;
    void OnHide() override;
    // A window torn down with the game, unhidden, takes its cover with it.

    /// Tells the town's writing where the title and the toolbar lie, so that it fades under them.
    Handle<ITownEditMode> FindEditMode();
    void RefreshLayerButtons();
    void RefreshNoFloorsNote(TileObjectLayer activeLayer);
    void ApplyThemePanel(int tileObjectId);

    void HandleSelectedTileObjectChanged(int tileObjectId);
    void HandleMultiSelectAvailabilityChanged(bool isAvailable);
    void OnLayerButtonClicked(TileObjectLayer layer);
    Task<> OnExitButtonClicked();
    Task<> OnMoleWorkshopButtonClicked();
    void OnCodexButtonClicked();

    Handle<Button> _exitButton;
    Handle<Button> _moleWorkshopButton;
    Handle<Button> _codexButton;
    TownModeLayerTabs _layerTabs;
    Handle<SceneObject> _multiSelectGuideRoot;
    Handle<SceneObject> _noFloorsNote;
    Handle<SceneObject> _themePackagePanelRoot;
    Handle<ThemePackageCompactCell> _themePackageCard;
    Handle<Button> _themeRibbonButton;
    Handle<Label> _themeNameText;
    Handle<Image> _themeRibbonIcon;
    Handle<Image> _themeRibbonFrame;

    /// 0 for none.
    int _ribbonThemeIndex = 0;
    bool _hasLoggedMissingTownEditSystem = false;
};

}  // namespace qm
