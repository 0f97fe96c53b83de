/*
 * Builds the dotted paths that name badges in the tree, and picks the badge for a row of the quick
 * menu. The fixed parts are the header's constants; the makers append an id, many of them through
 * Numbered. Nothing here looks at the tree, so a path that comes back need not have a node yet.
 */
#include "logic/reddot/RedDotPaths.h"

#include "data/gamedata/rows/QuickMenuData.h"
#include "logic/reddot/PathDefinition.h"

namespace qm {
namespace {

using PathDefinition::ConcatenatePaths;

// An empty parent gives an empty result, so a refused id carries through nested calls. Ids start
// at 1 unless the caller lowers the limit: 0 is refused for a cat but accepted for a bus slot.
std::string Numbered(std::string_view parent, int number, int lowest = 1) {
    return parent.empty() || number < lowest ? "" : ConcatenatePaths(parent, number);
}

}  // namespace

std::string_view QuickMenuRedDotPath::ForEntry(int entryIndex) {
    switch (entryIndex) {
        case QuickMenuIndex::CodexBook: return CodexBookRedDotPath::CodexBook;
        case QuickMenuIndex::Mailbox: return MailRedDotPath::Mailbox;
        case QuickMenuIndex::MissingCats: return CatBusRedDotPath::MissingList;
        case QuickMenuIndex::PaintWorkshop: return PaintWorkshopRedDotPath::PaintWorkshop;
        case QuickMenuIndex::CatBus: return CatBusRedDotPath::BusAttention;
        default: return {};
    }
}

std::string CodexBookRedDotPath::MakeCodexBookCatPath(int catId) {
    return Numbered(CodexBookCat, catId);
}

std::string CodexBookRedDotPath::MakeCodexBookThemePath(int themeIndex) {
    return Numbered(CodexBookTheme, themeIndex);
}

std::string CodexBookRedDotPath::MakeCodexBookThemeMemberPath(int themeIndex, int tileObjectId) {
    // Theme 0 makes the parent empty, so the result is empty whatever the tile id is.
    return Numbered(MakeCodexBookThemePath(themeIndex), tileObjectId);
}

std::string CodexBookRedDotPath::MakeCodexBookCatSkinSlotPath(CatSkinSlotType slotType) {
    return ConcatenatePaths(CodexBookCatSkin, ToInt(slotType));
}

std::string CodexBookRedDotPath::MakeCodexBookCatSkinPath(CatSkinSlotType slotType, int skinId) {
    return Numbered(MakeCodexBookCatSkinSlotPath(slotType), skinId);
}

std::string CatBusRedDotPath::MakeBusSlotPath(int slotIndex) {
    return Numbered(BusAttention, slotIndex, 0);
}

std::string LiveOpsRedDotPath::Event(int eventIndex) {
    // A low index falls back to the parent node instead of the empty path, so a caller that needs
    // a leaf must pass 1 or more.
    return eventIndex < 1 ? std::string(LiveOps) : ConcatenatePaths(LiveOps, eventIndex);
}

std::string OwnedCatRedDotPath::MakeOwnedCatPath(std::string_view catInstanceId) {
    return catInstanceId.empty() ? "" : ConcatenatePaths(OwnedCat, catInstanceId);
}

std::string ProfileCosmeticRedDotPath::MakeTypePath(GameItemType type) {
    return ConcatenatePaths(Profile, type);
}

std::string ProfileCosmeticRedDotPath::MakeItemPath(GameItemType type, int index) {
    return ConcatenatePaths(Profile, type, index);
}

std::string RegionRedDotPath::MakeRegionPath(int regionIndex) {
    return Numbered(Region, regionIndex, 0);
}

std::string ThemePreviewRedDotPath::MakeThemePath(int themeIndex) {
    return Numbered(ThemePreview, themeIndex);
}

}  // namespace qm
