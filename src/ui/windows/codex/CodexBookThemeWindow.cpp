/*
 * Fills the theme page of the codex with a cell for each theme index, and keeps badges, palette
 * pictures and previews in step with the save. Rebuild writes the summary and respawns the cells,
 * while OnFocus only refreshes the cells already there and the summary. The spawned list is the
 * state they share: BuildThemeCells fills it, DestroyCells empties it, and the badge, lookup and
 * tap code searches it. A tap clears the theme's unread marks and opens its preview in the palette
 * the cell has selected.
 */
#include "ui/windows/codex/CodexBookThemeWindow.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "core/Log.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TileObjectThemeData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/UIRect.h"
#include "engine/canvas/controls/ScrollView.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/GameLogic.h"
#include "logic/items/CodexLogic.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "town/rules/workshops/PaintWorkshopLogic.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/widgets/layout/ScrollFocusUtility.h"
#include "ui/windows/codex/CodexBookCells.h"
#include "ui/windows/shop/preview/TileObjectThemePreviewWindow.h"

namespace qm {

QM_COMPONENT(CodexBookThemeWindow);

namespace {

// A badge needs a save, some ownership and an unread member together, so an unread mark on a theme
// whose state is None shows nothing. The null test comes first because the save is dereferenced
// right after it.
bool IsNewTheme(const PlayerSaveData* save, int themeIndex) {
    return save && GameLogic::Codex().GetThemeOwnState(*save, themeIndex) != CodexThemeOwnState::None &&
           CodexBookRedDotService::HasUnreadThemeMember(themeIndex);
}

}  // namespace

// Theme 12 in palette 3 gives "Art/Sprite/UI/Codex/spr_ui_bg_codex_theme_12_3"; the picture files
// have to follow this pattern to be found.
std::string CodexBookThemeWindow::PreviewSpritePath(int themeIndex, int paletteIndex) {
    return fmt::format("{0}/spr_ui_bg_codex_theme_{1}_{2}", ThemePreviewSpriteFolder, themeIndex, paletteIndex);
}

void CodexBookThemeWindow::Bind(Fields& fields) {
    CodexBook::Bind(fields);
    fields.Required("_ownedMemberCountText", _ownedMemberCountText);
    fields.Optional("_themeCellPrefab", _themeCellPrefab);
    fields.Optional("_themeCellRoot", _themeCellRoot);
}

void CodexBookThemeWindow::OnInitialize() {
    CodexBook::OnInitialize();
    _themeCellScrollRect = ScrollFocusUtility::FindScrollRect(_themeCellRoot);
}

void CodexBookThemeWindow::OnFocus() {
    // The cells are not respawned here: a rebuild would put each one back on the default palette.
    RefreshThemeCellBadges();
}

void CodexBookThemeWindow::Rebuild() {
    RefreshSummary();
    BuildThemeCells();
}

void CodexBookThemeWindow::RefreshSummary() {
    const PlayerSaveData* save = LoadedSave();
    const CodexThemeSummary summary = save ? GameLogic::Codex().GetCompleteThemeSummary(*save) : CodexThemeSummary{};
    // A CompleteCount of 3 and a TotalCount of 20 read "3/20". Without a save the default-built
    // summary is printed.
    _ownedMemberCountText->SetText(fmt::format("{}/{}", summary.CompleteCount, summary.TotalCount));
}

void CodexBookThemeWindow::BuildThemeCells() {
    // Runs ahead of the check below, so a build that stops there leaves an empty list and no stale
    // cells.
    DestroyCells();
    if (!_themeCellPrefab || !_themeCellRoot)
        return Log::Warning("[CodexBookThemeWindow] 테마 셀 프리팹/루트가 연결되지 않았습니다.");
    const PlayerSaveData* save = LoadedSave();
    const CodexLogic& codex = GameLogic::Codex();
    for (const int themeIndex : codex.GetThemeIndices()) {
        const int members = codex.CountThemeMembers(themeIndex);
        // Without a save the themes still get their cells, with 0 owned.
        const int owned = save ? codex.CountOwnedThemeMembers(*save, themeIndex) : 0;
        const TileObjectThemeData* theme = GameDataContainer::GetTileObjectTheme(themeIndex);
        const std::string nameTerm = fmt::format("TileObjectTheme/{}/Name", themeIndex);
        const auto cell = UITemplateInstantiator::Instantiate(_themeCellPrefab, _themeCellRoot);
        cell->Object().SetName(fmt::format("Theme{}", themeIndex));
        cell->OnClicked.Subscribe(this, &CodexBookThemeWindow::HandleCellClicked);
        cell->OnPaletteSelected.Subscribe(this, &CodexBookThemeWindow::HandlePaletteSelected);
        // A theme without a row still gets a cell, with a null icon and a white background; an
        // empty icon path also gives a null icon.
        cell->Setup(themeIndex, theme && !theme->IconPath.empty() ? Sprite::Load(theme->IconPath) : nullptr,
                    Sprite::Load(PreviewSpritePath(themeIndex, DefaultPaletteIndex)),
                    theme ? theme->BackgroundColor : Colors::White, LocalizeRequired("CodexBookThemeWindow", nameTerm),
                    owned, members, CodexLogic::DeriveThemeOwnState(members, owned), IsNewTheme(save, themeIndex));
        // Starts on the same palette as the picture just passed to Setup, so the selection and the
        // picture agree.
        cell->SetupPaletteOptions(GameLogic::PaintWorkshop().GetThemePaletteOptions(themeIndex), DefaultPaletteIndex);
        _spawnedThemeCells.push_back(cell);
    }
}

void CodexBookThemeWindow::RefreshThemeCellBadges() {
    const PlayerSaveData* save = LoadedSave();
    for (const auto& cell : _spawnedThemeCells) {
        // An index of 0 or below is not taken for a theme, here or in ClearListedMarks.
        if (cell && cell->ThemeIndex() > 0) cell->SetIsNewDiscovered(IsNewTheme(save, cell->ThemeIndex()));
    }
    RefreshSummary();
}

void CodexBookThemeWindow::DestroyCells() {
    // The exchange empties the member before the first cell is touched, so anything that looks at
    // the list during the teardown finds it empty, and a second call has nothing to do.
    for (const auto& cell : std::exchange(_spawnedThemeCells, {})) {
        if (!cell) continue;
        // Both handlers point at this window, so they come off before the cell is destroyed. An
        // event newly subscribed in BuildThemeCells needs its line here too.
        cell->OnClicked.Unsubscribe(this);
        cell->OnPaletteSelected.Unsubscribe(this);
        DestroyObject(cell);
    }
}

bool CodexBookThemeWindow::ClearListedMarks() {
    bool cleared = false;
    for (const auto& cell : _spawnedThemeCells) {
        if (!cell || cell->ThemeIndex() <= 0) continue;
        // The result turns true once one clear call reports true, and nothing is saved here. The
        // badge below goes off whatever the call returned.
        if (CodexBookRedDotService::ClearThemeMemberUnreadAll(cell->ThemeIndex(), false)) cleared = true;
        cell->SetIsNewDiscovered(false);
    }
    return cleared;
}

Handle<UIRect> CodexBookThemeWindow::FirstNewCell() const {
    const auto cell = std::ranges::find_if(_spawnedThemeCells, [](const auto& c) { return c->IsNewDiscovered(); });
    return cell == _spawnedThemeCells.end() ? nullptr : (*cell)->GetComponent<UIRect>();
}

Handle<CodexBookThemeCell> CodexBookThemeWindow::FindCell(int themeIndex) const {
    const auto cell =
        std::ranges::find_if(_spawnedThemeCells, [themeIndex](const auto& c) { return c->ThemeIndex() == themeIndex; });
    return cell == _spawnedThemeCells.end() ? nullptr : *cell;
}

void CodexBookThemeWindow::HandleCellClicked(int themeIndex) {
    // Refused before anything changes, so a tap that may not open the preview leaves the unread
    // marks standing.
    if (!MayOpenPreview()) return;
    const auto cell = FindCell(themeIndex);
    // SaveMarks runs only when something was cleared; tapping a theme already read goes straight
    // to the preview.
    if (CodexBookRedDotService::ClearThemeMemberUnreadAll(themeIndex, false)) {
        if (cell) cell->SetIsNewDiscovered(false);
        SaveMarks();
    }
    const int paletteIndex = cell ? cell->SelectedPaletteIndex() : DefaultPaletteIndex;
    OpenPreview(TileObjectThemePreviewWindow::OpenAsync(themeIndex, TileObjectThemePreviewWindow::Mode::Collection,
                                                        paletteIndex));
}

void CodexBookThemeWindow::HandlePaletteSelected(int themeIndex, int paletteIndex) {
    const auto cell = FindCell(themeIndex);
    if (!cell) return;
    const std::string path = PreviewSpritePath(themeIndex, paletteIndex);
    SpriteRef preview = Sprite::Load(path);
    // A missing picture is logged, and the null sprite is still handed to the cell below.
    if (!preview)
        Log::Error(
            "[CodexBookThemeWindow] 팔레트 캡쳐가 없습니다 — {}. 배치 Builder의 [전 테마 프리뷰 PNG 다시 굽기]를 "
            "돌리세요.",
            path);
    cell->ApplyPreviewSprite(std::move(preview));
}

}  // namespace qm
