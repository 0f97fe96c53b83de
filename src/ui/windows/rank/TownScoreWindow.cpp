/*
 * Fills a window with the player's ranking score and the sources it is made of. Showing it runs
 * one refresh, which reads the current save, takes a fixed and a weekly breakdown from the score
 * logic, sets the totals and then rebuilds a row for each source that scored. Two constant tables
 * tie each source to its icon and text terms, and both the rows and the static text methods look
 * sources up there. Hiding the window destroys the rows, while loaded sprites stay cached for the
 * next showing.
 */
#include "ui/windows/rank/TownScoreWindow.h"

#include <algorithm>

#include "core/text/Format.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TownRankData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/canvas/controls/Button.h"
#include "engine/scene/Fields.h"
#include "engine/text/Label.h"
#include "logic/rank/TownRankSeasonLogic.h"
#include "logic/time/ServerTimeProvider.h"
#include "ui/cells/TownScoreItemCell.h"
#include "ui/stack/UIManager.h"
#include "ui/stack/UITemplateInstantiator.h"
#include "ui/text/ScriptLocalization.h"

namespace qm {

QM_COMPONENT(TownScoreWindow);

namespace {

// How one fixed source looks in the list. Value points to a member of the score config rather than
// holding a number, so the text follows the config that is loaded when it is built. Null means the
// reason text is localized without a VALUE.
struct FixedLook {
    TownScoreFixedReasonType Reason;
    const char* IconPath;
    const char* LabelTerm;
    const char* ReasonTerm;
    int TownScoreConfigData::* Value;  // what fills the reason's VALUE, if anything
};

constexpr FixedLook FixedLooks[] = {
    {TownScoreFixedReasonType::OwnedCat, "Art/Sprite/Character/spr_cat_1000", "UI/TownScore/LabelOwnedCat",
     "UI/TownScore/ReasonOwnedCat", &TownScoreConfigData::ScorePerOwnedCat},
    {TownScoreFixedReasonType::RegionUnlock, "Art/Sprite/Tile/spr_tile_region_lock_00",
     "UI/TownScore/LabelRegionUnlock", "UI/TownScore/ReasonRegionUnlock", &TownScoreConfigData::ScorePerUnlockedRegion},
    {TownScoreFixedReasonType::LevelClear, "Art/Sprite/UI/spr_ui_particle_star", "UI/TownScore/LabelLevelClear",
     "UI/TownScore/ReasonLevelClear", &TownScoreConfigData::ScorePerClearedLevel},
    {TownScoreFixedReasonType::MoleWorkshop, "Art/Sprite/UI/ManagementMode/spr_ui_icon_MoleBuilder",
     "UI/TownScore/LabelMoleWorkshop", "UI/TownScore/ReasonMoleWorkshop", nullptr},
};

// Unlike FixedLook, this holds no pointer to an amount: WeeklyReasonText asks WeeklyScoreLogic for
// the points and the cap by kind.
struct WeeklyLook {
    WeeklyScoreKind Kind;
    const char* IconPath;
    const char* LabelTerm;
    const char* ReasonTerm;
};

constexpr WeeklyLook WeeklyLooks[] = {
    {WeeklyScoreKind::WinStreakEnter, "Art/Sprite/WinStreak/spr_winstreak_swan", "UI/TownScore/LabelWinStreakEnter",
     "UI/TownScore/ReasonWinStreakEnter"},
    {WeeklyScoreKind::TileObjectAcquire, "Art/Sprite/UI/ManagementMode/spr_ui_icon_wrench",
     "UI/TownScore/LabelTileObjectAcquire", "UI/TownScore/ReasonTileObjectAcquire"},
    {WeeklyScoreKind::TileObjectLevelUp, "Art/Sprite/UI/ManagementMode/spr_ui_icon_wrench",
     "UI/TownScore/LabelTileObjectLevelUp", "UI/TownScore/ReasonTileObjectLevelUp"},
    {WeeklyScoreKind::CatAcquire, "Art/Sprite/Character/spr_cat_1000", "UI/TownScore/LabelCatAcquire",
     "UI/TownScore/ReasonCatAcquire"},
    {WeeklyScoreKind::LevelProgress, "Art/Sprite/UI/spr_ui_particle_star", "UI/TownScore/LabelLevelProgress",
     "UI/TownScore/ReasonLevelProgress"},
    {WeeklyScoreKind::HappinessRaise, "Art/Sprite/UI/Happiness/spr_happiness_up", "UI/TownScore/LabelHappinessRaise",
     "UI/TownScore/ReasonHappinessRaise"},
    {WeeklyScoreKind::CatBusDepart, "Art/Sprite/TileObject/Icon/spr_tile_obj_4010_128",
     "UI/TownScore/LabelCatBusDepart", "UI/TownScore/ReasonCatBusDepart"},
    {WeeklyScoreKind::PaintApply, "Art/Sprite/Item/spr_item_paint", "UI/TownScore/LabelPaintApply",
     "UI/TownScore/ReasonPaintApply"},
};

// Searches a table by the member given as the key and returns null when no row matches, so callers
// must check. The array is taken by reference, which keeps its size known and lets the returned
// pointer refer to the constant table itself, valid for the whole run. Table order matters only if
// a key appears twice, as the first match wins.
template <typename Look, typename Key, size_t N>
const Look* Find(const Look (&looks)[N], Key key, Key Look::* field) {
    const auto found = std::ranges::find(looks, key, field);
    return found == std::end(looks) ? nullptr : &*found;
}

const FixedLook* FindLook(TownScoreFixedReasonType reason) {
    return Find(FixedLooks, reason, &FixedLook::Reason);
}
const WeeklyLook* FindLook(WeeklyScoreKind kind) {
    return Find(WeeklyLooks, kind, &WeeklyLook::Kind);
}

std::string Grouped(int score) {
    return FormatNumber(score, "N0");
}

}  // namespace

// A reason without a table row gives an empty label, so a new enum value needs a row in FixedLooks
// before its name can show.
std::string TownScoreWindow::FixedLabel(TownScoreFixedReasonType reason) {
    const FixedLook* look = FindLook(reason);
    return look ? Localize(look->LabelTerm) : "";
}

std::string TownScoreWindow::WeeklyLabel(WeeklyScoreKind kind) {
    const WeeklyLook* look = FindLook(kind);
    return look ? Localize(look->LabelTerm) : "";
}

std::string TownScoreWindow::FixedReasonText(TownScoreFixedReasonType reason) {
    const FixedLook* look = FindLook(reason);
    if (!look) return "";
    // The config is looked up on each call and may be null. In that case the term is localized
    // without a VALUE, as it is for MoleWorkshop, whose Value is null.
    const TownScoreConfigData* config = GameDataContainer::TownScoreConfig();
    if (!look->Value || !config) return Localize(look->ReasonTerm);
    return Localize(look->ReasonTerm, {{"VALUE", config->*look->Value}});
}

std::string TownScoreWindow::WeeklyReasonText(WeeklyScoreKind kind) {
    const WeeklyLook* look = FindLook(kind);
    if (!look) return "";
    // What a tile object earns depends on the object, so that text names no amount.
    std::string text = kind == WeeklyScoreKind::TileObjectAcquire
                           ? Localize(look->ReasonTerm)
                           : Localize(look->ReasonTerm, {{"VALUE", WeeklyScoreLogic::GetWeeklyDelta(kind)}});
    // A cap below 1 means there is no weekly limit to mention. A cap of 5 adds a second line with
    // VALUE 5, while 0 leaves the text as it is.
    if (const int cap = WeeklyScoreLogic::GetWeeklyCap(kind); cap >= 1)
        text += "\n" + Localize("UI/TownScore/WeeklyCapNotice", {{"VALUE", cap}});
    return text;
}

void TownScoreWindow::Bind(Fields& fields) {
    UIWindow::Bind(fields);
    fields.Optional("_dimCloseButton", _dimCloseButton);
    fields.Required("_closeButton", _closeButton);
    fields.Required("_descText", _descText);
    fields.Required("_mainScoreText", _mainScoreText);
    fields.Required("_accumulateSubtitleText", _accumulateSubtitleText);
    fields.Required("_accumulateTotalScoreText", _accumulateTotalScoreText);
    fields.Required("_accumulateContentRoot", _accumulateContentRoot);
    fields.Required("_accumulateItemCellTemplate", _accumulateItemCellTemplate);
    fields.Required("_weeklySubtitleText", _weeklySubtitleText);
    fields.Required("_weeklyTotalScoreText", _weeklyTotalScoreText);
    fields.Required("_weeklyContentRoot", _weeklyContentRoot);
    fields.Required("_weeklyItemCellTemplate", _weeklyItemCellTemplate);
}

void TownScoreWindow::OnInitialize() {
    _descText->SetText(Localize("UI/TownScore/Desc"));
    // The dim button is optional in Bind, so each handle is tested before subscribing.
    for (const Handle<Button>& button : {_dimCloseButton, _closeButton}) {
        if (button) button->OnClick.Subscribe(this, [this] { PopIfTop().Forget(); });
    }
    // The templates are only sources for copies, so they are switched off here to keep them from
    // showing as rows of their own.
    for (const Handle<TownScoreItemCell>& cellTemplate : {_accumulateItemCellTemplate, _weeklyItemCellTemplate}) {
        if (cellTemplate && cellTemplate->Object().IsActiveSelf()) cellTemplate->Object().SetActive(false);
    }
}

void TownScoreWindow::OnShow() {
    RefreshAll();
}

void TownScoreWindow::OnHide() {
    DestroyObjects(_spawnedAccumulateCells);
    DestroyObjects(_spawnedWeeklyCells);
}

void TownScoreWindow::RefreshAll() {
    const PlayerSaveData* save = FindCurrentSave();
    // Without a save the window keeps whatever texts and rows it already has.
    if (!save) return;

    const auto fixedBreakdown = TownScoreLogic::GetFixedScoreBreakdown(*save);
    int fixedTotal = 0;
    for (const TownScoreFixedReasonEntry& entry : fixedBreakdown) fixedTotal += entry.Score;

    // With no season id, the weekly list stays empty and its total 0, and the fixed part is still
    // shown.
    std::vector<WeeklyScoreReasonEntry> weeklyBreakdown;
    int weeklyTotal = 0;
    if (const std::string seasonId = TownRankSeasonLogic::GetSeasonId(ServerTimeProvider::UtcNow());
        !seasonId.empty()) {
        const auto record = save->TownRank().FindTownRankSeason(seasonId);
        // The season may have no record yet. The breakdown then receives a null pointer and the
        // total is 0. A stored negative score is also shown as 0, so -5 counts as 0 in the season
        // score too.
        weeklyBreakdown = WeeklyScoreLogic::GetWeeklyScoreBreakdown(record.get());
        weeklyTotal = record ? std::max(record->WeeklyScore, 0) : 0;
    }

    // The headline is computed from the same two totals that are shown below it, so the three
    // numbers come from one reading of the save.
    _mainScoreText->SetText(Grouped(TownScoreLogic::ComputeSeasonScore(fixedTotal, weeklyTotal)));
    _accumulateTotalScoreText->SetText(Grouped(fixedTotal));
    _weeklyTotalScoreText->SetText(Grouped(weeklyTotal));
    _accumulateSubtitleText->SetText(Localize("UI/TownScore/AccumulateLabel"));
    _weeklySubtitleText->SetText(Localize("UI/TownScore/WeeklyLabel"));

    RebuildFixedList(fixedBreakdown);
    RebuildWeeklyList(weeklyBreakdown);
}

// Old rows go before the template and root are checked, so a rebuild never adds to an earlier
// list. Entries below 1 get no row, though RefreshAll has already summed them: scores of 300, 0
// and 50 give a total of 350 and two rows.
void TownScoreWindow::RebuildFixedList(const std::vector<TownScoreFixedReasonEntry>& breakdown) {
    DestroyObjects(_spawnedAccumulateCells);
    if (!_accumulateItemCellTemplate || !_accumulateContentRoot) return;
    for (const TownScoreFixedReasonEntry& entry : breakdown) {
        if (entry.Score < 1) continue;
        const auto cell = AddCell(_accumulateItemCellTemplate, _accumulateContentRoot, _spawnedAccumulateCells,
                                  EnumName(entry.Reason));
        const FixedLook* look = FindLook(entry.Reason);
        // A source missing from the table still gets its row and score, with no icon and with
        // empty texts.
        cell->Setup(IconFor(look ? look->IconPath : nullptr), FixedLabel(entry.Reason), entry.Score,
                    FixedReasonText(entry.Reason));
    }
}

// Works like RebuildFixedList, but also hands each row its weekly cap and gives the happiness row
// a button of its own.
void TownScoreWindow::RebuildWeeklyList(const std::vector<WeeklyScoreReasonEntry>& breakdown) {
    DestroyObjects(_spawnedWeeklyCells);
    if (!_weeklyItemCellTemplate || !_weeklyContentRoot) return;
    for (const WeeklyScoreReasonEntry& entry : breakdown) {
        if (entry.Score < 1) continue;
        const auto cell =
            AddCell(_weeklyItemCellTemplate, _weeklyContentRoot, _spawnedWeeklyCells, EnumName(entry.Kind));
        const WeeklyLook* look = FindLook(entry.Kind);
        cell->Setup(IconFor(look ? look->IconPath : nullptr), WeeklyLabel(entry.Kind), entry.Score,
                    WeeklyReasonText(entry.Kind), WeeklyScoreLogic::GetWeeklyCap(entry.Kind));
        if (entry.Kind == WeeklyScoreKind::HappinessRaise) {
            cell->SetGuideButtonVisible(true);
            // The row passed in is not needed, since the button opens the same guide window
            // whichever cell raised it.
            cell->OnGuideClicked.Subscribe(this, [](Handle<TownScoreItemCell>) {
                UIManager::Instance()->Push(WindowIds::HappinessGuide, true, false).Forget();
            });
        }
    }
}

// Copies the template under the root and records the copy in the caller's list. That list must be
// the one the matching rebuild and OnHide destroy, or the row would outlive its showing. The
// object takes the enum's name, which tells rows apart in the scene.
Handle<TownScoreItemCell> TownScoreWindow::AddCell(const Handle<TownScoreItemCell>& cellTemplate,
                                                   const Handle<SceneObject>& root, Cells& cells,
                                                   std::string_view name) {
    const auto cell = UITemplateInstantiator::Instantiate(cellTemplate, root);
    cell->Object().SetName(std::string(name));
    // The event hands over the clicked row, so the handler needs neither the window nor an index
    // to place the tooltip.
    cell->OnClicked.Subscribe(
        this, [](Handle<TownScoreItemCell> row) { TownScoreItemCell::ShowReasonTooltipAsync(row).Forget(); });
    cells.push_back(cell);
    return cell;
}

// Loads each path once per window. try_emplace inserts an empty entry for a new path and reports
// it, and only then is the sprite loaded. TileObjectAcquire and TileObjectLevelUp share the wrench
// path, so the second of them reuses the first one's sprite. A null or empty path gives no sprite
// and leaves the cache untouched.
SpriteRef TownScoreWindow::IconFor(const char* path) {
    if (!path || !*path) return nullptr;
    const auto [found, isNew] = _spriteCache.try_emplace(path);
    if (isNew) found->second = Sprite::Load(path);
    return found->second;
}

}  // namespace qm
