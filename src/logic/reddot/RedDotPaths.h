#pragma once

#include <string>
#include <string_view>

#include "data/types/CatTypes.h"
#include "data/types/GameItem.h"

// The shape of the game's tree of badges. An id that is out of range gives the empty path, which is no node.
namespace qm {

namespace QuickMenuRedDotPath {
inline constexpr std::string_view QuickMenu = "Root.QuickMenu";
/// The badge of a row of the quick menu, by its index; empty for a row without one.
std::string_view ForEntry(int entryIndex);
}  // namespace QuickMenuRedDotPath

namespace CodexBookRedDotPath {
inline constexpr std::string_view CodexBook = "Root.QuickMenu.CodexBook";
inline constexpr std::string_view CodexBookCat = "Root.QuickMenu.CodexBook.CodexBookCat";
inline constexpr std::string_view CodexBookTheme = "Root.QuickMenu.CodexBook.CodexBookTheme";
inline constexpr std::string_view CodexBookCatSkin = "Root.QuickMenu.CodexBook.CodexBookCatSkin";
std::string MakeCodexBookCatPath(int catId);
std::string MakeCodexBookThemePath(int themeIndex);
std::string MakeCodexBookThemeMemberPath(int themeIndex, int tileObjectId);
std::string MakeCodexBookCatSkinSlotPath(CatSkinSlotType slotType);
std::string MakeCodexBookCatSkinPath(CatSkinSlotType slotType, int skinId);
}  // namespace CodexBookRedDotPath

namespace MailRedDotPath {
inline constexpr std::string_view Mailbox = "Root.QuickMenu.Mailbox";
}

namespace CatBusRedDotPath {
inline constexpr std::string_view MissingList = "Root.QuickMenu.CatBusMissingList";
inline constexpr std::string_view BusAttention = "Root.QuickMenu.CatBusArrived";
std::string MakeBusSlotPath(int slotIndex);
}  // namespace CatBusRedDotPath

namespace PaintWorkshopRedDotPath {
inline constexpr std::string_view PaintWorkshop = "Root.QuickMenu.PaintWorkshop";
inline constexpr std::string_view Extractor = "Root.QuickMenu.PaintWorkshop.Extractor";
}  // namespace PaintWorkshopRedDotPath

namespace FriendRedDotPath {
inline constexpr std::string_view Friend = "Root.Friend";
}

namespace InviteRedDotPath {
inline constexpr std::string_view Invite = "Root.Invite";
}

namespace LiveOpsRedDotPath {
inline constexpr std::string_view LiveOps = "Root.LiveOps";
/// An index below 1 stands for all events together.
std::string Event(int eventIndex);
}  // namespace LiveOpsRedDotPath

namespace OwnedCatRedDotPath {
inline constexpr std::string_view OwnedCat = "Root.OwnedCat";
std::string MakeOwnedCatPath(std::string_view catInstanceId);
}  // namespace OwnedCatRedDotPath

namespace PiggybankRedDotPath {
inline constexpr std::string_view Piggybank = "Root.Piggybank";
}

namespace ProfileCosmeticRedDotPath {
inline constexpr std::string_view Profile = "Root.Profile";
std::string MakeTypePath(GameItemType type);
std::string MakeItemPath(GameItemType type, int index);
}  // namespace ProfileCosmeticRedDotPath

namespace PromotionRedDotPath {
inline constexpr std::string_view Starter = "Root.Promotion.Starter";
inline constexpr std::string_view Level = "Root.Promotion.Level";
inline constexpr std::string_view GlobalOpenGift = "Root.Promotion.GlobalOpenGift";
}  // namespace PromotionRedDotPath

namespace RegionRedDotPath {
inline constexpr std::string_view Region = "Root.Region";
std::string MakeRegionPath(int regionIndex);
}  // namespace RegionRedDotPath

namespace SeasonPassRedDotPath {
inline constexpr std::string_view SeasonPass = "Root.SeasonPass";
}

namespace ThemePreviewRedDotPath {
inline constexpr std::string_view ThemePreview = "Root.ThemePreview";
std::string MakeThemePath(int themeIndex);
}  // namespace ThemePreviewRedDotPath

namespace TownRankRedDotPath {
inline constexpr std::string_view TownRank = "Root.TownRank";
}

}  // namespace qm
