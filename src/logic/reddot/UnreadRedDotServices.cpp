/*
 * Keeps the badges for things the player has not looked at yet. Marking, clearing and asking all
 * turn an id into a tree path and hand it to the base service, so one path serves both the stored
 * flag and the badge. At boot each service adds its fixed parent nodes, then goes through the
 * owned or defined ids and lights those still unread. Theme previews work the other way round:
 * they store that a theme was viewed, under a key of their own, and count as new until then.
 */
#include "logic/reddot/UnreadRedDotServices.h"

#include <algorithm>

#include "data/gamedata/GameDataContainer.h"
#include "data/gamedata/rows/CatSkinData.h"
#include "data/gamedata/rows/ProfileCosmeticData.h"
#include "data/gamedata/rows/TileObjectData.h"
#include "data/gamedata/rows/TileObjectThemeData.h"
#include "data/savedata/PlayerSaveData.h"
#include "engine/Preferences.h"
#include "logic/items/CodexLogic.h"
#include "logic/reddot/RedDotPaths.h"

namespace qm {
namespace {

using namespace CodexBookRedDotPath;

// Followed by the theme index, this forms the stored key. Changing it would cut off the saved
// marks, and themes already viewed would light up again.
constexpr std::string_view ThemePreviewViewedPrefix = "ThemePreviewViewed_";

/// Empty for an object of no theme.
std::string ThemeMemberPathOf(int tileObjectId) {
    // A member's path runs through its theme, so the theme has to be looked up first. Callers do
    // not test for the empty result but pass it straight to the base service.
    const auto themeIndex = GameDataContainer::TryGetThemeIndexByTileObject(tileObjectId);
    return themeIndex ? MakeCodexBookThemeMemberPath(*themeIndex, tileObjectId) : "";
}

/// Empty for an unknown costume.
std::string CatSkinPathOf(int skinId) {
    // The slot is part of the path, so a costume that is not in the table has no path to build.
    const CatSkinData* skin = GameDataContainer::CatSkinsByIndex().Find(skinId);
    return skin ? MakeCodexBookCatSkinPath(skin->SlotType, skinId) : "";
}

/// Empty for what is no cosmetic.
std::string CosmeticPathOf(GameItemType type, int index) {
    // Both conditions are needed: a profile frame with index 3 gets a path, while index 0 of the
    // same type gives the empty string.
    const bool isCosmetic = ProfileCosmeticRedDotService::IsCosmeticType(type) && index > 0;
    return isCosmetic ? ProfileCosmeticRedDotPath::MakeItemPath(type, index) : "";
}

}  // namespace

// Adds the three pages whether or not anything in them is unread, so they exist even for a player
// who owns nothing.
void CodexBookRedDotService::EnsureBaseNodes() {
    for (const std::string_view page : {CodexBookCat, CodexBookTheme, CodexBookCatSkin}) AddNode(page);
}

void CodexBookRedDotService::InitializeRuntimeNodes(PlayerSaveData& save) {
    EnsureBaseNodes();
    SyncUnreadNodesFromPlayerData(save);
}

// The save's runtime state is set up before its collections are read, which is why the save cannot
// be const here, as it is in the HasUnread queries.
void CodexBookRedDotService::SyncUnreadNodesFromPlayerData(PlayerSaveData& save) {
    save.InitializeRuntimeState();
    for (const int catId : save.CatsDomain().AdoptCatAtLeastOnce()) LightIfUnread(MakeCodexBookCatPath(catId));
    for (const int objectId : save.Town().OwnTileObjectAtLeastOnce()) LightIfUnread(ThemeMemberPathOf(objectId));
    for (const auto& [skinId, count] : save.CatsDomain().CatSkin()) {
        // The costume list carries counts, unlike the two lists above, and an entry whose count is
        // not positive is passed over.
        if (count > 0) LightIfUnread(CatSkinPathOf(skinId));
    }
}

bool CodexBookRedDotService::IsCodexBookCatUnread(int catId) {
    return GetUnreadState(MakeCodexBookCatPath(catId));
}

void CodexBookRedDotService::MarkCodexBookCatUnread(int catId, bool saveImmediately) {
    SetUnreadState(MakeCodexBookCatPath(catId), true, saveImmediately);
}

void CodexBookRedDotService::ClearCodexBookCatUnread(int catId, bool saveImmediately) {
    SetUnreadState(MakeCodexBookCatPath(catId), false, saveImmediately);
}

// Asks for the stored flag of each cat on the save's list and stops at the first unread one. An
// empty list gives false.
bool CodexBookRedDotService::HasUnreadCatAny(const PlayerSaveData& save) {
    return std::ranges::any_of(save.CatsDomain().AdoptCatAtLeastOnce(), IsCodexBookCatUnread);
}

bool CodexBookRedDotService::IsCodexBookThemeMemberUnread(int themeIndex, int tileObjectId) {
    return GetUnreadState(MakeCodexBookThemeMemberPath(themeIndex, tileObjectId));
}

// Finds the theme itself, for callers that know only the object. The longer overload trusts the
// theme index it is given and does no lookup.
void CodexBookRedDotService::MarkCodexBookThemeMemberUnread(int tileObjectId) {
    SetUnreadState(ThemeMemberPathOf(tileObjectId), true, true);
}

void CodexBookRedDotService::MarkCodexBookThemeMemberUnread(int themeIndex, int tileObjectId, bool saveImmediately) {
    SetUnreadState(MakeCodexBookThemeMemberPath(themeIndex, tileObjectId), true, saveImmediately);
}

void CodexBookRedDotService::ClearCodexBookThemeMemberUnread(int themeIndex, int tileObjectId, bool saveImmediately) {
    SetUnreadState(MakeCodexBookThemeMemberPath(themeIndex, tileObjectId), false, saveImmediately);
}

// With nothing unread it returns before any write or flush, so calling it again for the same theme
// costs only the check.
bool CodexBookRedDotService::ClearThemeMemberUnreadAll(int themeIndex, bool saveImmediately) {
    if (!HasUnreadThemeMember(themeIndex)) return false;
    for (const auto& member : GameDataContainer::GetThemeMemberCounts(themeIndex)) {
        const int id = member.TileObject->Index;
        // Each clear is told not to save, because one flush follows the loop: three unread members
        // make three clears and a single flush.
        if (IsCodexBookThemeMemberUnread(themeIndex, id)) ClearCodexBookThemeMemberUnread(themeIndex, id, false);
    }
    // Without this flush the cleared flags wait for a later one.
    if (saveImmediately) Preferences::Flush();
    return true;
}

bool CodexBookRedDotService::HasUnreadThemeMember(int themeIndex) {
    return std::ranges::any_of(GameDataContainer::GetThemeMemberCounts(themeIndex), [&](const auto& member) {
        return IsCodexBookThemeMemberUnread(themeIndex, member.TileObject->Index);
    });
}

// A theme counts only if the player owns some of it. The ownership test comes first, so the
// members of other themes are not searched.
bool CodexBookRedDotService::HasUnreadThemeMemberAny(const PlayerSaveData& save) {
    return std::ranges::any_of(GameDataContainer::TileObjectThemesByIndex().Keys(), [&](int themeIndex) {
        return GameLogic::Codex().GetThemeOwnState(save, themeIndex) != CodexThemeOwnState::None &&
               HasUnreadThemeMember(themeIndex);
    });
}

bool CodexBookRedDotService::IsCodexBookCatSkinUnread(CatSkinSlotType slotType, int skinId) {
    return GetUnreadState(MakeCodexBookCatSkinPath(slotType, skinId));
}

void CodexBookRedDotService::MarkCodexBookCatSkinUnread(int skinId) {
    SetUnreadState(CatSkinPathOf(skinId), true, true);
}

void CodexBookRedDotService::MarkCodexBookCatSkinUnread(CatSkinSlotType slotType, int skinId, bool saveImmediately) {
    SetUnreadState(MakeCodexBookCatSkinPath(slotType, skinId), true, saveImmediately);
}

void CodexBookRedDotService::ClearCodexBookCatSkinUnread(CatSkinSlotType slotType, int skinId, bool saveImmediately) {
    SetUnreadState(MakeCodexBookCatSkinPath(slotType, skinId), false, saveImmediately);
}

bool CodexBookRedDotService::HasUnreadCatSkinInSlot(const PlayerSaveData& save, CatSkinSlotType slotType) {
    for (const auto& [skinId, count] : save.CatsDomain().CatSkin()) {
        const CatSkinData* skin = GameDataContainer::CatSkinsByIndex().Find(skinId);
        // The null test must stand before the fields are read. A costume marked as system-only is
        // left out even when its flag is unread.
        const bool isInCodex = count > 0 && skin && skin->SlotType == slotType && !skin->IsSystemOnly;
        if (isInCodex && IsCodexBookCatSkinUnread(slotType, skinId)) return true;
    }
    return false;
}

// Goes through the owned costumes once for each slot until one slot has a hit; with nothing
// unread, every slot is searched.
bool CodexBookRedDotService::HasUnreadCatSkinAny(const PlayerSaveData& save) {
    return std::ranges::any_of(EnumValues<CatSkinSlotType>(),
                               [&](CatSkinSlotType slotType) { return HasUnreadCatSkinInSlot(save, slotType); });
}

void OwnedCatRedDotService::EnsureBaseNodes() {
    AddNode(OwnedCatRedDotPath::OwnedCat);
}

void OwnedCatRedDotService::InitializeRuntimeNodes(PlayerSaveData& save) {
    EnsureBaseNodes();
    SyncUnreadNodesFromPlayerData(save);
}

// Badges here go by the id of the single cat, not by its kind as in the codex, so two cats of one
// kind are told apart.
void OwnedCatRedDotService::SyncUnreadNodesFromPlayerData(PlayerSaveData& save) {
    save.InitializeRuntimeState();
    for (const auto& cat : save.Cats()) LightIfUnread(OwnedCatRedDotPath::MakeOwnedCatPath(cat->CatInstanceId));
}

bool OwnedCatRedDotService::IsOwnedCatUnread(std::string_view catInstanceId) {
    return GetUnreadState(OwnedCatRedDotPath::MakeOwnedCatPath(catInstanceId));
}

void OwnedCatRedDotService::MarkOwnedCatUnread(std::string_view catInstanceId, bool saveImmediately) {
    SetUnreadState(OwnedCatRedDotPath::MakeOwnedCatPath(catInstanceId), true, saveImmediately);
}

void OwnedCatRedDotService::ClearOwnedCatUnread(std::string_view catInstanceId, bool saveImmediately) {
    SetUnreadState(OwnedCatRedDotPath::MakeOwnedCatPath(catInstanceId), false, saveImmediately);
}

bool ProfileCosmeticRedDotService::IsCosmeticType(GameItemType type) {
    return std::ranges::count(CosmeticTypes, type) > 0;
}

std::vector<int> ProfileCosmeticRedDotService::GetDefinedIndices(GameItemType type) {
    // Must come before the table is chosen, since the choice below takes whatever is not a frame
    // for a nickname theme. A further cosmetic type would need its own branch there as well as an
    // entry in CosmeticTypes.
    if (!IsCosmeticType(type)) return {};
    const auto& table = type == GameItemType::ProfileFrame ? GameDataContainer::ProfileFramesByIndex()
                                                           : GameDataContainer::ProfileNicknameThemesByIndex();
    std::vector<int> indices = table.Keys();
    // Drops the default item, in step with CosmeticPathOf: keys 0, 1 and 2 leave 1 and 2.
    std::erase_if(indices, [](int index) { return index < 1; });
    return indices;
}

void ProfileCosmeticRedDotService::EnsureBaseNodes() {
    for (const GameItemType type : CosmeticTypes) AddNode(ProfileCosmeticRedDotPath::MakeTypePath(type));
}

// Goes through every defined item, not just the owned ones, and so needs no save.
void ProfileCosmeticRedDotService::InitializeRuntimeNodes() {
    EnsureBaseNodes();
    for (const GameItemType type : CosmeticTypes) {
        for (const int index : GetDefinedIndices(type)) LightIfUnread(CosmeticPathOf(type, index));
    }
}

// Writes the count either way, 1 for unread and 0 for read, as the bool converts to int.
void ProfileCosmeticRedDotService::EnsureItemNode(GameItemType type, int index) {
    SetRuntimeRedDotCount(CosmeticPathOf(type, index), IsUnread(type, index));
}

bool ProfileCosmeticRedDotService::IsUnread(GameItemType type, int index) {
    return GetUnreadState(CosmeticPathOf(type, index));
}

// For a type that is not cosmetic the index list is empty, so the answer is false.
bool ProfileCosmeticRedDotService::HasAnyUnread(GameItemType type) {
    return std::ranges::any_of(GetDefinedIndices(type), [type](int index) { return IsUnread(type, index); });
}

void ProfileCosmeticRedDotService::MarkUnread(GameItemType type, int index, bool saveImmediately) {
    SetUnreadState(CosmeticPathOf(type, index), true, saveImmediately);
}

void ProfileCosmeticRedDotService::ClearUnread(GameItemType type, int index, bool saveImmediately) {
    SetUnreadState(CosmeticPathOf(type, index), false, saveImmediately);
}

// Clears every defined index without asking whether it was unread, then flushes once. Another type
// of item returns early and causes no flush.
void ProfileCosmeticRedDotService::ClearAllUnread(GameItemType type, bool saveImmediately) {
    if (!IsCosmeticType(type)) return;
    for (const int index : GetDefinedIndices(type)) ClearUnread(type, index, false);
    if (saveImmediately) Preferences::Flush();
}

// Theme 3 gives "ThemePreviewViewed_3".
std::string ThemePreviewRedDotService::BuildViewedKey(int themeIndex) {
    return std::string(ThemePreviewViewedPrefix) + std::to_string(themeIndex);
}

// A stored 1 means viewed and anything lower means new. An index of 0 or below is never new, and
// its key is not even read.
bool ThemePreviewRedDotService::IsUnviewed(int themeIndex) {
    return themeIndex > 0 && Preferences::GetInt(BuildViewedKey(themeIndex)) < 1;
}

void ThemePreviewRedDotService::EnsureBaseNode() {
    AddNode(ThemePreviewRedDotPath::ThemePreview);
}

void ThemePreviewRedDotService::InitializeRuntimeNodes() {
    EnsureBaseNode();
    for (const int themeIndex : GameDataContainer::TileObjectThemesByIndex().Keys()) EnsureThemeNode(themeIndex);
}

// Takes the count from the stored mark each time, so it can be called again after a change to
// bring the node up to date.
void ThemePreviewRedDotService::EnsureThemeNode(int themeIndex) {
    SetRuntimeRedDotCount(ThemePreviewRedDotPath::MakeThemePath(themeIndex), IsUnviewed(themeIndex));
}

// An invalid or already viewed theme leaves here without a write.
void ThemePreviewRedDotService::MarkViewed(int themeIndex, bool saveImmediately) {
    if (!IsUnviewed(themeIndex)) return;
    Preferences::SetInt(BuildViewedKey(themeIndex), 1);
    if (saveImmediately) Preferences::Flush();
    // Has to follow SetInt, because it reads the mark back; before it, the node would be set to 1
    // again.
    EnsureThemeNode(themeIndex);
}

}  // namespace qm
