/*
 * Joins the quick menu's data rows to the code that opens them. BuildEntries walks the rows, drops
 * those without an open action or whose visibility test fails, and returns the rest sorted as
 * entries that carry their row, action and badge path. The actions and tests sit in two tables
 * shared by the static lookups and built on first use.
 */
#include "ui/windows/quickmenu/QuickMenuCatalog.h"

#include <algorithm>
#include <map>

#include "core/Log.h"
#include "core/ProcessState.h"
#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/savedata/PlayerSaveData.h"
#include "logic/GameLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/reddot/RedDotPaths.h"
#include "town/rules/bus/CatBusLogic.h"
#include "ui/text/ScriptLocalization.h"
#include "ui/windows/facilities/TownFacilityEntry.h"

namespace qm {

namespace {

using Indices = QuickMenuCatalog::Indices;

// Both tables are keyed by row index. An index needs an action to appear at all, while one absent
// from VisibilityByIndex has no condition and is shown.
struct Tables {
    std::map<int, QuickMenuEntry::OpenAction> OpenActionsByIndex{
        {Indices::CodexBook, &TownFacilityEntry::OpenCodexBook},
        {Indices::FeedingStation, &TownFacilityEntry::OpenFeedingStation},
        {Indices::StrayFeedStation, &TownFacilityEntry::OpenStrayFeed},
        {Indices::TownHall, &TownFacilityEntry::OpenTownHall},
        {Indices::MoleWorkshop, &TownFacilityEntry::OpenMoleWorkshop},
        {Indices::Peddler, &TownFacilityEntry::OpenPeddler},
        {Indices::Mailbox, &TownFacilityEntry::OpenMailbox},
        {Indices::MissingCats, &TownFacilityEntry::OpenCatBusMissingList},
        {Indices::PaintWorkshop, &TownFacilityEntry::OpenPaintWorkshop},
        {Indices::CatBus, &TownFacilityEntry::OpenCatBus},
    };
    std::map<int, QuickMenuCatalog::Visibility> VisibilityByIndex{
        {Indices::MissingCats,
         [] {
             // Without a current save there is nothing to count, so the shortcut stays hidden.
             const PlayerSaveData* save = FindCurrentSave();
             return save && GameLogic::CatBus().HasMissingCats(*save);
         }},
    };
};

/// Built once for the process, when first asked, and reset with it.
ProcessState<std::optional<Tables>> Catalog;

const Tables& Get() {
    if (!*Catalog) Catalog->emplace();
    return **Catalog;
}

// On a miss the value is left as the caller had it, so the result must be checked before the value
// is used.
template <class Map, class Value>
bool TryGet(const Map& map, int index, Value& value) {
    const auto found = map.find(index);
    if (found == map.end()) return false;
    value = found->second;
    return true;
}

}  // namespace

bool QuickMenuEntry::IsUnlocked() const {
    return GameLogic::FeatureUnlock().IsFeatureUnlocked(_data->UnlockFeature);
}

std::string QuickMenuEntry::ResolveLabel() const {
    return Localize(_data->NameKey);
}

// Yields nothing for an id of 0 or less, for an id not in the table, and for an object of another
// type; the caller then opens the entry without moving the camera.
std::optional<int> QuickMenuEntry::TryGetFocusTileObjectId() const {
    const int id = _data->FocusTileObjectId;
    if (id <= 0) return std::nullopt;
    const TileObjectData* object = GameDataContainer::TileObjectsByIndex().Find(id);
    if (!object || object->Type != TileObjectType::RegionPreset) return std::nullopt;
    return id;
}

// The lock is not tested here: an entry opens whether or not IsUnlocked holds, so the caller has
// to keep locked ones from being pressed.
void QuickMenuEntry::Open() const {
    if (_openAction) _openAction();
}

std::vector<QuickMenuEntry> QuickMenuCatalog::BuildEntries() {
    std::vector<QuickMenuEntry> entries;
    if (!GameDataContainer::IsInitialized()) {
        Log::Error("[QuickMenuCatalog] data_quick_menu가 로드되지 않았습니다.");
        return entries;
    }
    const Tables& tables = Get();
    for (const auto& [index, row] : GameDataContainer::QuickMenusByIndex()) {
        QuickMenuEntry::OpenAction action;
        // One unwired row is logged and passed over; the rows after it are still built.
        if (!TryGet(tables.OpenActionsByIndex, index, action)) {
            Log::Error("[QuickMenuCatalog] data_quick_menu.csv Index={}({})에 대응하는 진입 로직이 없습니다.", index,
                       row.Comment);
            continue;
        }
        Visibility visible;
        // A hidden row is dropped without a log. A locked one is kept, since the menu shows it
        // with its lock.
        if (TryGet(tables.VisibilityByIndex, index, visible) && !visible()) continue;
        // The entry stores the address of the row, not a copy, so it is valid only while the
        // loaded table keeps that row in place.
        entries.emplace_back(row, std::move(action), std::string(QuickMenuRedDotPath::ForEntry(index)));
    }
    // Pairs compare by sort order first, then index: (10, 5) comes before (10, 7), and both before
    // (20, 1).
    std::ranges::stable_sort(entries, [](const QuickMenuEntry& a, const QuickMenuEntry& b) {
        return std::pair(a.Data().SortOrder, a.Index()) < std::pair(b.Data().SortOrder, b.Index());
    });
    return entries;
}

bool QuickMenuCatalog::TryGetOpenAction(int index, QuickMenuEntry::OpenAction& action) {
    return TryGet(Get().OpenActionsByIndex, index, action);
}

// Unlike the other lookups this one overwrites the output on failure too, with an empty path.
bool QuickMenuCatalog::TryGetRedDotPath(int index, std::string_view& path) {
    path = QuickMenuRedDotPath::ForEntry(index);
    return !path.empty();
}

// False means that the index has no condition, not that it is hidden.
bool QuickMenuCatalog::TryGetVisibility(int index, Visibility& visibility) {
    return TryGet(Get().VisibilityByIndex, index, visibility);
}

std::vector<int> QuickMenuCatalog::WiredIndices() {
    std::vector<int> indices;
    for (const auto& [index, action] : Get().OpenActionsByIndex) indices.push_back(index);
    return indices;
}

}  // namespace qm
