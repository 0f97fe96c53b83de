/*
 * Gives compile-time names to the windows and sorts some of them into groups that share a rule.
 * The groups are built from the constants, so a changed string reaches its group by itself, while
 * a new window joins a group only when it is added there by hand. Most ids stand in no group, and
 * `LiveOpsEvent1` stands in two. The elements are plain `const char*`, so `==` between two of them
 * compares addresses; comparing the text needs a `std::string` or `std::string_view` on one side.
 */
#pragma once

#include <array>

/// The name of each window: its id on the stack, its template and, as a rule, its class.
namespace qm::WindowIds {

// Each string is the constant's name with "Window" behind it, except for the live-ops events,
// whose number comes after "Window".
inline constexpr const char* AbandonCat = "AbandonCatWindow";
inline constexpr const char* AdTutorial = "AdTutorialWindow";
inline constexpr const char* AccountDelete = "AccountDeleteWindow";
inline constexpr const char* BuyRegion = "BuyRegionWindow";
inline constexpr const char* BuyComplete = "BuyCompleteWindow";
inline constexpr const char* CatPlayAction = "CatPlayActionWindow";
// Also the ending of the `CodexBookCatSkin` id, so ids have to be compared whole. `Shop`,
// `Preview`, `Guide` and `Loading` are endings of longer ids in the same way.
inline constexpr const char* CatSkin = "CatSkinWindow";
inline constexpr const char* CodexBook = "CodexBookWindow";
inline constexpr const char* CodexBookTheme = "CodexBookThemeWindow";
inline constexpr const char* CodexBookCatSkin = "CodexBookCatSkinWindow";
// Stands in `WorldFocusWindows` with `FeedingStation` and `StrayFeed`.
inline constexpr const char* CatFocus = "CatFocusWindow";
// An overlay by `PassThroughOverlayWindows`, unlike `Confirm` next to it.
inline constexpr const char* Connection = "ConnectionWindow";
inline constexpr const char* Confirm = "ConfirmWindow";
inline constexpr const char* CustomerService = "CustomerServiceWindow";
inline constexpr const char* CoreTutorial = "CoreTutorialWindow";
inline constexpr const char* FarewellCat = "FarewellCatWindow";
// The one window that the modes in `ExclusiveModeWindows` leave open; it stands in no group
// itself.
inline constexpr const char* Main = "MainWindow";
inline constexpr const char* NamingCat = "NamingCatWindow";
inline constexpr const char* NicknameChange = "NicknameChangeWindow";
inline constexpr const char* OwnedCat = "OwnedCatWindow";
inline constexpr const char* PendingCatAdopt = "PendingCatAdoptWindow";
// Stands in `TownReplacingWindows`, so the windows that look at the town must stay shut while it
// is open.
inline constexpr const char* PlayArrowCore = "PlayArrowCoreWindow";
inline constexpr const char* Preview = "PreviewWindow";
inline constexpr const char* TileObjectThemePreview = "TileObjectThemePreviewWindow";
inline constexpr const char* ResourceShop = "ResourceShopWindow";
inline constexpr const char* ResourceShopGem = "ResourceShopGemWindow";
inline constexpr const char* PaintShop = "PaintShopWindow";
inline constexpr const char* Result = "ResultWindow";
inline constexpr const char* Revive = "ReviveWindow";
inline constexpr const char* Setting = "SettingWindow";
inline constexpr const char* Language = "LanguageWindow";
inline constexpr const char* Shop = "ShopWindow";
inline constexpr const char* ShortCutButton = "ShortCutButtonWindow";
inline constexpr const char* SystemMessage = "SystemMessageWindow";
inline constexpr const char* Title = "TitleWindow";
// One of the `ExclusiveModeWindows`, so opening it closes more than the window beneath.
inline constexpr const char* TownEdit = "TownEditWindow";
inline constexpr const char* SeasonPass = "SeasonPassWindow";
inline constexpr const char* SeasonPassGuide = "SeasonPassGuideWindow";
inline constexpr const char* ClaimBonusBank = "ClaimBonusBankWindow";
inline constexpr const char* ClaimMissedReward = "ClaimMissedRewardWindow";
inline constexpr const char* ClaimManagement = "ClaimManagementWindow";
inline constexpr const char* WelcomCat = "WelcomCatWindow";
inline constexpr const char* WinStreakStart = "WinStreakStartWindow";
// Of the three win-streak windows only this one stands in `TownReplacingWindows`; the start and
// reward windows do not.
inline constexpr const char* WinStreak = "WinStreakWindow";
inline constexpr const char* WinStreakReward = "WinStreakRewardWindow";
inline constexpr const char* StarterPromotion = "StarterPromotionWindow";
inline constexpr const char* LevelPromotion = "LevelPromotionWindow";
inline constexpr const char* GlobalOpenGift = "GlobalOpenGiftWindow";
inline constexpr const char* Guide = "GuideWindow";
// Events 1, 3, 4, 5 and 7 have a warning window beside their own, while 2 and 6 have none, so a
// warning id cannot be worked out for every event number.
inline constexpr const char* LiveOpsEvent1 = "LiveOpsEventWindow_1";
inline constexpr const char* LiveOpsEventWarn1 = "LiveOpsEventWarnWindow_1";
inline constexpr const char* LiveOpsEvent2 = "LiveOpsEventWindow_2";
inline constexpr const char* LiveOpsEvent3 = "LiveOpsEventWindow_3";
inline constexpr const char* LiveOpsEventWarn3 = "LiveOpsEventWarnWindow_3";
inline constexpr const char* LiveOpsEvent4 = "LiveOpsEventWindow_4";
inline constexpr const char* LiveOpsEventWarn4 = "LiveOpsEventWarnWindow_4";
inline constexpr const char* LiveOpsEvent5 = "LiveOpsEventWindow_5";
inline constexpr const char* LiveOpsEventWarn5 = "LiveOpsEventWarnWindow_5";
inline constexpr const char* LiveOpsEvent6 = "LiveOpsEventWindow_6";
inline constexpr const char* LiveOpsEvent7 = "LiveOpsEventWindow_7";
inline constexpr const char* LiveOpsEventWarn7 = "LiveOpsEventWarnWindow_7";
inline constexpr const char* TooltipBubble = "TooltipBubbleWindow";
inline constexpr const char* FeedingStation = "FeedingStationWindow";
inline constexpr const char* StrayFeed = "StrayFeedWindow";
inline constexpr const char* TownHall = "TownHallWindow";
// The mode itself is exclusive; `ManagementModeDemolish` is a window of its own and is not in that
// group.
inline constexpr const char* ManagementMode = "ManagementModeWindow";
inline constexpr const char* ManagementModeDemolish = "ManagementModeDemolishWindow";
inline constexpr const char* ProfileEdit = "ProfileEditWindow";
inline constexpr const char* QuickMenu = "QuickMenuWindow";
// Floats above the stack as one of the `PassThroughOverlayWindows`; `IntroLoading` does not stand
// there.
inline constexpr const char* Loading = "LoadingWindow";
inline constexpr const char* IntroLoading = "IntroLoadingWindow";
inline constexpr const char* Login = "LoginWindow";
inline constexpr const char* TownVisit = "TownVisitWindow";
inline constexpr const char* SaveResolve = "SaveResolveWindow";
inline constexpr const char* TownRankIntro = "TownRankIntroWindow";
inline constexpr const char* TownRank = "TownRankWindow";
inline constexpr const char* TownRankComplete = "TownRankCompleteWindow";
inline constexpr const char* TownScore = "TownScoreWindow";
inline constexpr const char* HappinessGuide = "HappinessGuideWindow";
// An exclusive mode, unlike `PeddlerMigrationClaim` beside it.
inline constexpr const char* PeddlerResellMode = "PeddlerResellModeWindow";
inline constexpr const char* PeddlerMigrationClaim = "PeddlerMigrationClaimWindow";
inline constexpr const char* Invite = "InviteWindow";
inline constexpr const char* InviteReferral = "InviteReferralWindow";
inline constexpr const char* Friend = "FriendWindow";
inline constexpr const char* FriendSearch = "FriendSearchWindow";
inline constexpr const char* Mailbox = "MailboxWindow";
// An exclusive mode too, while `PaintShop` is in no group.
inline constexpr const char* PaintMode = "PaintModeWindow";
inline constexpr const char* FlowerExtractor = "FlowerExtractorWindow";
inline constexpr const char* Coupon = "CouponWindow";
inline constexpr const char* CatBus = "CatBusWindow";
inline constexpr const char* CatBusResult = "CatBusResultWindow";
inline constexpr const char* CatBusTrip = "CatBusTripWindow";
inline constexpr const char* CatBusMissingList = "CatBusMissingListWindow";
inline constexpr const char* CatBusDepartWarn = "CatBusDepartWarnWindow";
inline constexpr const char* CatBusAbandonResult = "CatBusAbandonResultWindow";

// The events' own windows without their warnings, in order, so event 3 sits at index 2. The length
// is deduced from the entries, which means that an event left out here goes unnoticed by the
// compiler.
inline constexpr std::array LiveOpsEventWindows{LiveOpsEvent1, LiveOpsEvent2, LiveOpsEvent3, LiveOpsEvent4,
                                                LiveOpsEvent5, LiveOpsEvent6, LiveOpsEvent7};
/// Modes that take the town over: each closes every other window but the main one.
inline constexpr std::array ExclusiveModeWindows{ManagementMode, TownEdit, PeddlerResellMode, PaintMode};
/// Windows that look at something in the town, and so always hide the window beneath.
inline constexpr std::array WorldFocusWindows{CatFocus, FeedingStation, StrayFeed};
/// Windows that take the town's place: while one is open the town takes no touch, so nothing that looks at the town,
/// and closes by a tap on it, may open.
inline constexpr std::array TownReplacingWindows{PlayArrowCore, WinStreak, LiveOpsEvent1};
/// Windows that float above the stack without being part of it.
inline constexpr std::array PassThroughOverlayWindows{SystemMessage, Connection, ShortCutButton, Loading};

}  // namespace qm::WindowIds
