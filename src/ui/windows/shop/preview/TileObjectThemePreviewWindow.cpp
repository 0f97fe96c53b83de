/*
 * Shows a whole theme of objects as one rendered picture, with a row of member cells and palette
 * chips for recolouring them. Setup stores the theme and mode, creates a palette selection and
 * calls Refresh, which fills the heading, chips and cells and then requests the scene. The
 * selection is the shared state: chips write to it, cells pass it on to the single item preview,
 * and its OnChanged recolours cells and stage together. OnHide takes all of this down again.
 */
#include "ui/windows/shop/preview/TileObjectThemePreviewWindow.h"

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/gamedata/rows/TileObjectThemeData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/controls/Button.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/render/image/Texture.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/items/CodexLogic.h"
#include "logic/items/GameItemLogic.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"
#include "ui/cells/GameItemCell.h"
#include "ui/palette/PaletteSelectorView.h"
#include "ui/preview/TileObjectThemePreviewController.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/shop/preview/PreviewSceneLoader.h"

namespace qm {

QM_COMPONENT(TileObjectThemePreviewWindow);

Task<Handle<TileObjectThemePreviewWindow>> TileObjectThemePreviewWindow::OpenAsync(int themeIndex, Mode mode,
                                                                                   int paletteIndex) {
    if (!UIManager::HasInstance()) co_return nullptr;
    const auto window =
        co_await UIManager::Instance()->Push<TileObjectThemePreviewWindow>(WindowIds::TileObjectThemePreview);
    if (window) window->Setup(themeIndex, mode, paletteIndex);
    co_return window;
}

void TileObjectThemePreviewWindow::Setup(int themeIndex, Mode mode, int paletteIndex) {
    _themeIndex = themeIndex;
    _mode = mode;
    // Must precede Refresh, which binds the chips from the selection and hands it to each new
    // cell.
    SetPaletteSelection(std::make_shared<TileObjectPaletteSelection>(themeIndex, paletteIndex));
    Refresh();
}

void TileObjectThemePreviewWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Required("_themeNameText", _themeNameText);
    fields.Required("_ownedMemberCountText", _ownedMemberCountText);
    fields.Required("_themeIconImage", _themeIconImage);
    fields.Required("_themeBackgroundImage", _themeBackgroundImage);
    fields.Required("_backGradationImage", _backGradationImage);
    fields.Required("_buttonGradationImage", _buttonGradationImage);
    fields.Required("_previewRawImage", _previewRawImage);
    fields.Required("_memberCellPrefab", _memberCellPrefab);
    fields.Required("_memberCellScrollRect", _memberCellScrollRect);
    fields.Required("_paletteSelector", _paletteSelector);
    fields.Required("_closeButton", _closeButton);
    fields.Required("_sceneLoader", _sceneLoader);
}

void TileObjectThemePreviewWindow::OnInitialize() {
    _closeButton->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    // Only writes the choice down. The repaint comes through OnChanged, so a change made elsewhere
    // to the same selection takes the same path.
    _paletteSelector->OnPaletteSelected.Subscribe(this, [this](int paletteIndex) {
        if (_paletteSelection) _paletteSelection->SetThemePalette(paletteIndex);
    });
    _sceneLoader->OnReady.Subscribe(this, [this](Scene& scene) { SetUpStageAsync(&scene).Forget(); });
}

void TileObjectThemePreviewWindow::OnShow() {
    // Without a positive theme index there is nothing to draw yet; Setup calls Refresh itself once
    // it has one.
    if (_themeIndex > 0) Refresh();
}

void TileObjectThemePreviewWindow::OnHide() {
    ClearMemberCells();
    _previewRawImage->SetTexture(nullptr);
    _sceneLoader->Release();
    SetPaletteSelection(nullptr);
    _paletteSelector->Clear();
}

// Leaves the old selection before taking the new one, since others may still hold it and its
// changes would go on calling this window. Null just drops the current one.
void TileObjectThemePreviewWindow::SetPaletteSelection(PaletteSelectionRef selection) {
    if (_paletteSelection) _paletteSelection->OnChanged.Unsubscribe(this);
    _paletteSelection = std::move(selection);
    if (_paletteSelection)
        _paletteSelection->OnChanged.Subscribe(this, &TileObjectThemePreviewWindow::HandlePaletteSelectionChanged);
}

// The old picture is taken off first because the new one comes at least a frame after the scene is
// ready. The request is last, as a loaded scene starts its setup at once.
void TileObjectThemePreviewWindow::Refresh() {
    _previewRawImage->SetTexture(nullptr);
    RefreshHeading();
    if (_paletteSelection) {
        const auto options = GameLogic::PaintWorkshop().GetThemePaletteOptions(_themeIndex);
        _paletteSelector->Bind(options, _paletteSelection->ThemePaletteIndex(), true);
    }
    BuildMemberCells();
    _sceneLoader->Request();
}

void TileObjectThemePreviewWindow::RefreshHeading() {
    _themeNameText->SetText(
        LocalizeRequired("TileObjectThemePreviewWindow", fmt::format("TileObjectTheme/{}/Name", _themeIndex)));
    const TileObjectThemeData* theme = GameDataContainer::GetTileObjectTheme(_themeIndex);
    // A theme without a data row gets no icon and a plain white tint instead of stopping the
    // window.
    _themeIconImage->SetSprite(theme ? GameItemLogic::GetSprite(GameItemType::TileObjectTheme, _themeIndex) : nullptr);
    for (const auto& image : {_themeBackgroundImage, _backGradationImage, _buttonGradationImage})
        image->SetColor(theme ? theme->BackgroundColor : Colors::White);

    const CodexLogic& codex = GameLogic::Codex();
    // Owned and total members are counted in either mode, but shown only for the collection.
    SetActive(_ownedMemberCountText, _mode == Mode::Collection);
    _ownedMemberCountText->SetText(fmt::format("{}/{}", codex.CountOwnedThemeMembers(CurrentSave(), _themeIndex),
                                               codex.CountThemeMembers(_themeIndex)));
}

void TileObjectThemePreviewWindow::BuildMemberCells() {
    ClearMemberCells();
    const bool isCollection = _mode == Mode::Collection;
    for (const auto& [tileObject, count] : GameDataContainer::GetThemeMemberCounts(_themeIndex)) {
        const int id = tileObject->Index;
        const auto cell = UITemplateInstantiator::Instantiate(_memberCellPrefab, _memberCellScrollRect->Content());
        cell->Object().SetName(fmt::format("Member{}", id));
        // Outside the collection, a member that comes three times shows "x3" and a single one
        // shows nothing. The collection never shows amounts.
        const std::string amountText = isCollection || count < 2 ? "" : fmt::format("x{}", count);
        cell->Setup(GameItemLogic::GetTileObjectPaletteSprite(id, PaletteOf(id)), amountText, GameItemType::TileObject,
                    id, true);
        // Dimming marks members the player doesn't own, and only in the collection.
        cell->SetDimmed(isCollection && !GameLogic::Codex().IsTileObjectOwned(CurrentSave(), id));
        // The cell passes on this window's own selection, so a colour picked in the member's
        // preview is recorded here too.
        cell->EnableJustPreviewOnClick({GameItemType::TileObject, count, id}, _paletteSelection);
        // Kept with its id so that a palette change can swap the icon without building the row
        // again.
        _members.push_back({id, cell});
    }
    // The scroll view outlives its cells, so a position left from an earlier row is reset.
    _memberCellScrollRect->SetHorizontalNormalizedPosition(0);
}

void TileObjectThemePreviewWindow::ClearMemberCells() {
    // The list is emptied before the first cell is destroyed, so `_members` never holds a
    // destroyed cell during the loop.
    for (const Member& member : std::exchange(_members, {})) member.Cell->Object().DestroyNow();
}

Task<> TileObjectThemePreviewWindow::SetUpStageAsync(Handle<Scene> scene) {
    // The controller may be inactive in the scene, so inactive ones are searched too, and the one
    // found is switched on below.
    const auto stages = scene->FindComponents<TileObjectThemePreviewController>(Inactive::Include);
    if (stages.empty()) {
        Log::Error("[TileObjectThemePreviewWindow] 씬에서 TileObjectThemePreviewController를 찾지 못했습니다.");
        co_return;
    }
    // The member lets later palette changes reach the stage, while the local handle is the one
    // checked after the wait.
    const auto stage = _previewController = stages.front();
    SetActive(stage, true);
    stage->ClearRenderTexture();
    stage->Setup(_themeIndex, _mode == Mode::Collection, [this](int id) { return PaletteOf(id); });

    // The members take their poses in their first frame.
    co_await NextFrame(DestroyToken());
    // Hiding the window during that frame releases the scene, and the stage can be gone with it.
    if (!stage) co_return;
    stage->RenderNow();
    // Shown only after the render, so the image stays blank until the new picture exists.
    _previewRawImage->SetTexture(stage->Texture());
}

void TileObjectThemePreviewWindow::HandlePaletteSelectionChanged() {
    for (const auto& [id, cell] : _members)
        cell->SetIconSprite(GameItemLogic::GetTileObjectPaletteSprite(id, PaletteOf(id)));
    // Before the stage exists only the cells need recolouring; SetUpStageAsync asks for the
    // palettes itself when it runs.
    if (!_previewController) return;
    _previewController->ApplyPalette([this](int id) { return PaletteOf(id); });
    // The new colours reach the picture through this explicit render, as in SetUpStageAsync.
    _previewController->RenderNow();
}

}  // namespace qm
