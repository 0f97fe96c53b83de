#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/types/CatTypes.h"
#include "data/types/GameItem.h"
#include "logic/reddot/RedDotService.h"

// The badges that say "new, and not looked at yet". The rules mark; the windows clear what they have shown.
namespace qm {

/// Kinds of cat, theme members and costumes that have entered the codex book.
struct CodexBookRedDotService : UnreadRedDotService {
    static void EnsureBaseNodes();
    static void InitializeRuntimeNodes(PlayerSaveData& save);
    static void SyncUnreadNodesFromPlayerData(PlayerSaveData& save);

    static bool IsCodexBookCatUnread(int catId);
    static void MarkCodexBookCatUnread(int catId, bool saveImmediately);
    static void ClearCodexBookCatUnread(int catId, bool saveImmediately);
    static bool HasUnreadCatAny(const PlayerSaveData& save);

    static bool IsCodexBookThemeMemberUnread(int themeIndex, int tileObjectId);
    /// Under its theme, if it has one; saved at once.
    static void MarkCodexBookThemeMemberUnread(int tileObjectId);
    static void MarkCodexBookThemeMemberUnread(int themeIndex, int tileObjectId, bool saveImmediately);
    static void ClearCodexBookThemeMemberUnread(int themeIndex, int tileObjectId, bool saveImmediately);
    /// Tells whether there was anything to clear.
    static bool ClearThemeMemberUnreadAll(int themeIndex, bool saveImmediately);
    static bool HasUnreadThemeMember(int themeIndex);
    static bool HasUnreadThemeMemberAny(const PlayerSaveData& save);

    static bool IsCodexBookCatSkinUnread(CatSkinSlotType slotType, int skinId);
    /// Under its own slot; saved at once.
    static void MarkCodexBookCatSkinUnread(int skinId);
    static void MarkCodexBookCatSkinUnread(CatSkinSlotType slotType, int skinId, bool saveImmediately);
    static void ClearCodexBookCatSkinUnread(CatSkinSlotType slotType, int skinId, bool saveImmediately);
    static bool HasUnreadCatSkinInSlot(const PlayerSaveData& save, CatSkinSlotType slotType);
    static bool HasUnreadCatSkinAny(const PlayerSaveData& save);
};

/// Cats that have just moved in.
struct OwnedCatRedDotService : UnreadRedDotService {
    static void EnsureBaseNodes();
    static void InitializeRuntimeNodes(PlayerSaveData& save);
    static void SyncUnreadNodesFromPlayerData(PlayerSaveData& save);

    static bool IsOwnedCatUnread(std::string_view catInstanceId);
    static void MarkOwnedCatUnread(std::string_view catInstanceId, bool saveImmediately);
    static void ClearOwnedCatUnread(std::string_view catInstanceId, bool saveImmediately);
};

/// Profile frames and nickname themes. Any other kind of item, and index 0, which everybody owns, is ignored.
struct ProfileCosmeticRedDotService : UnreadRedDotService {
    static constexpr GameItemType CosmeticTypes[] = {GameItemType::ProfileFrame, GameItemType::ProfileNicknameTheme};

    static bool IsCosmeticType(GameItemType type);
    static std::vector<int> GetDefinedIndices(GameItemType type);

    static void EnsureBaseNodes();
    static void InitializeRuntimeNodes();
    /// Before a cell binds its badge.
    static void EnsureItemNode(GameItemType type, int index);

    static bool IsUnread(GameItemType type, int index);
    static bool HasAnyUnread(GameItemType type);
    static void MarkUnread(GameItemType type, int index, bool saveImmediately);
    static void ClearUnread(GameItemType type, int index, bool saveImmediately);
    static void ClearAllUnread(GameItemType type, bool saveImmediately);
};

/// Theme packages whose preview was never opened. These start out lit.
struct ThemePreviewRedDotService : RedDotService {
    static std::string BuildViewedKey(int themeIndex);
    static bool IsUnviewed(int themeIndex);

    static void EnsureBaseNode();
    static void InitializeRuntimeNodes();
    /// Before a cell binds its badge.
    static void EnsureThemeNode(int themeIndex);
    static void MarkViewed(int themeIndex, bool saveImmediately);
};

}  // namespace qm
