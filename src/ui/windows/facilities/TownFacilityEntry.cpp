/*
 * Turns each request to open a town facility into pushes on the UIManager's stack, after the
 * checks that facility needs. Plain facilities go straight through PushWindow, the codex first
 * picks a book by its unread marks, and the peddler and the win streak branch on their state.
 * Entries with several steps are coroutines started with Forget, so callers neither wait nor learn
 * the outcome. Later steps, such as a guide closing or a start button, come back through static
 * functions used as callbacks.
 */
#include "ui/windows/facilities/TownFacilityEntry.h"

#include "core/Log.h"
#include "data/savedata/SaveDataController.h"
#include "events/winstreak/WinStreakLogic.h"
#include "events/winstreak/windows/WinStreakStartWindow.h"
#include "framework/core/SceneServices.h"
#include "logic/GameConstants.h"
#include "logic/GameLogic.h"
#include "logic/peddler/PeddlerLogic.h"
#include "logic/progress/FeatureUnlockLogic.h"
#include "logic/progress/TutorialProgressLogic.h"
#include "logic/reddot/UnreadRedDotServices.h"
#include "town/camera/ITownCamera.h"
#include "town/objects/TileObjectBehaviorController.h"
#include "town/registry/ITileObjectRegistry.h"
#include "ui/dialogs/GuideWindow.h"
#include "ui/prompts/FirstEntryGuide.h"
#include "ui/stack/ModeEntry.h"
#include "ui/stack/UIManager.h"
#include "ui/windows/ownedcat/OwnedCatContextWindow.h"
#include "ui/windows/shop/ShopWindow.h"

namespace qm {

void TownFacilityEntry::PushWindow(std::string windowId, bool hideCurrent) {
    if (!UIManager::HasInstance()) {
        Log::Warning("[TownFacilityEntry] UIManager가 없어 {}를 열 수 없습니다.", windowId);
        return;
    }
    // Forget drops the task, so a push that fails later is not noticed here.
    UIManager::Instance()->Push(std::move(windowId), true, hideCurrent).Forget();
}

// The first hit wins: with unread themes and unread cat skins but no unread cat, the theme book
// opens. A missing save controller and a save with nothing unread both lead to the cat book.
std::string TownFacilityEntry::ResolveCodexWindowId() {
    SaveDataController* controller = SaveDataController::Find();
    if (!controller) return WindowIds::CodexBook;
    const PlayerSaveData& save = controller->PlayerData();
    if (CodexBookRedDotService::HasUnreadCatAny(save)) return WindowIds::CodexBook;
    if (CodexBookRedDotService::HasUnreadThemeMemberAny(save)) return WindowIds::CodexBookTheme;
    if (CodexBookRedDotService::HasUnreadCatSkinAny(save)) return WindowIds::CodexBookCatSkin;
    return WindowIds::CodexBook;
}

void TownFacilityEntry::OpenCodexBook() {
    PushWindow(ResolveCodexWindowId());
}

void TownFacilityEntry::OpenCodexBookTheme(bool hideCurrent) {
    PushWindow(WindowIds::CodexBookTheme, hideCurrent);
}

void TownFacilityEntry::OpenFeedingStation() {
    PushWindow(WindowIds::FeedingStation);
}

void TownFacilityEntry::OpenStrayFeed() {
    PushWindow(WindowIds::StrayFeed);
}

void TownFacilityEntry::OpenMailbox() {
    PushWindow(WindowIds::Mailbox);
}

void TownFacilityEntry::OpenTownHall() {
    OwnedCatContextWindow::OpenFirstUnlockedTabAsync({}).Forget();
}

void TownFacilityEntry::OpenPeddler() {
    if (!SaveDataController::Find()) return;
    // Trade is the only state that goes on; any other is logged and refused.
    if (GameLogic::Peddler().GetState() != PeddlerState::Trade) {
        Log::Error("[TownFacilityEntry] 행상인이 해금되지 않아 진입할 수 없습니다.");
        return;
    }
    if (!GameLogic::TutorialProgress().IsPeddlerBuyTutorialActive()) return PushWindow(WindowIds::PeddlerResellMode);
    OpenPeddlerShopAfterGuideAsync().Forget();
}

void TownFacilityEntry::OpenCatBus() {
    // The camera turns before the push, and FocusTileObject lets go of it by itself, so nothing is
    // left to release when the window closes.
    FocusTileObject(GameConstants::CatBusTileObjectId);
    PushWindow(WindowIds::CatBus);
}

Task<> TownFacilityEntry::OpenPeddlerShopAfterGuideAsync() {
    // A null guide means none was shown, whatever the reason, and the shop then opens at once.
    // Otherwise it waits for the guide to close.
    const Handle<GuideWindow> guide = co_await TryPushPeddlerFirstEntryGuideAsync();
    // The guide forgets its callback as it shows, so the callback goes on only after the push.
    if (guide) {
        guide->SetClosedCallbackOnce(&MoveToPeddlerShop);
    } else {
        MoveToPeddlerShop();
    }
}

void TownFacilityEntry::MoveToPeddlerShop() {
    // Asked again because this can run as the guide's closing callback, long after OpenPeddler
    // made its checks.
    if (!UIManager::HasInstance()) return;
    if (const auto camera = SceneServices::TryGet<ITownCamera>()) camera->FocusOff();
    // Set ahead of the push, so the peddler's category is in place when the shop comes up.
    ShopWindow::PreparePeddlerCategoryOpen();
    PushWindow(WindowIds::Shop);
}

Task<Handle<GuideWindow>> TownFacilityEntry::TryPushPeddlerFirstEntryGuideAsync() {
    if (!UIManager::HasInstance()) co_return nullptr;
    if (GameLogic::TutorialProgress().IsFirstLaunchTutorialActive()) co_return nullptr;
    // Consumed last, so that a visit that could not show the guide leaves it for the next.
    if (!FirstEntryGuide::TryConsume(PeddlerGuideKey)) co_return nullptr;
    co_return co_await UIManager::Instance()->Push<GuideWindow>(WindowIds::Guide, PeddlerGuideWindowPrefab);
}

void TownFacilityEntry::OpenCatBusMissingList() {
    // False keeps the window underneath visible.
    PushWindow(WindowIds::CatBusMissingList, false);
}

void TownFacilityEntry::PushPeddlerGuide() {
    if (!UIManager::HasInstance()) return;
    UIManager::Instance()->Push(WindowIds::Guide, PeddlerGuideWindowPrefab).Forget();
}

// Logs the refusal itself, so callers simply return on false.
bool TownFacilityEntry::IsOpen(FeatureType feature) {
    if (GameLogic::FeatureUnlock().IsFeatureUnlocked(feature)) return true;
    Log::Warning("[TownFacilityEntry] {}이(가) 아직 열리지 않았습니다.", feature);
    return false;
}

void TownFacilityEntry::OpenWinStreak() {
    SaveDataController* controller = SaveDataController::Find();
    // IsOpen stands last, so its warning appears only when a save controller and a UIManager
    // exist.
    if (!controller || !UIManager::HasInstance() || !IsOpen(FeatureType::WinStreak)) return;
    switch (GameLogic::WinStreak().GetState(controller->PlayerData())) {
        case WinStreakState::Active: return PushWindow(WindowIds::WinStreak);
        case WinStreakState::Ready: return OfferWinStreakAsync().Forget();
        // Any state other than Active or Ready opens nothing and logs nothing.
        default: return;
    }
}

Task<> TownFacilityEntry::OfferWinStreakAsync() {
    const auto offer =
        co_await UIManager::Instance()->Push<WinStreakStartWindow>(WindowIds::WinStreakStart, true, false);
    // StartWinStreak is a static function, so it can later be unsubscribed by the same pointer. A
    // null offer leaves nothing to subscribe to.
    if (offer) offer->OnStartClicked.Subscribe(&StartWinStreak);
}

void TownFacilityEntry::StartWinStreak() {
    if (!UIManager::HasInstance()) return;
    // The handler comes off before the streak is started, so another tap while the window is
    // leaving does not run this again.
    if (const auto offer =
            UIManager::Instance()->GetWindowInStack(WindowIds::WinStreakStart).As<WinStreakStartWindow>()) {
        offer->OnStartClicked.Unsubscribe(&StartWinStreak);
    }
    SaveDataController* controller = SaveDataController::Find();
    const bool isStarted = controller && GameLogic::WinStreak().TryStart(controller->PlayerData());
    // The pop precedes the push: in the other order it would take away the streak window just
    // opened. The start window leaves even when the streak did not start.
    UIManager::Instance()->Pop(true).Forget();
    if (isStarted) PushWindow(WindowIds::WinStreak);
}

void TownFacilityEntry::OpenMoleWorkshop() {
    if (IsOpen(FeatureType::MoleWorkshop)) PushWindow(WindowIds::ManagementMode);
}

void TownFacilityEntry::OpenPaintWorkshop() {
    // Both refusals come before the camera moves, so a second tap while a mode is starting has no
    // effect.
    if (!IsOpen(FeatureType::PaintWorkshop) || ModeEntry::IsStarting()) return;
    FocusTileObject(GameConstants::PaintWorkshopTileObjectId);
    OpenModeAsync(WindowIds::PaintMode).Forget();
}

Task<> TownFacilityEntry::OpenModeAsync(std::string windowId) {
    // Never read, only kept alive: it sits in the coroutine's frame until the push below has
    // finished. That is why the push is awaited and not handed to PushWindow, which would return
    // at once.
    const ModeEntry::Start start = ModeEntry::TryStart();
    // Without a UIManager, PushWindow only logs its warning, which is all this call is for.
    if (!UIManager::HasInstance()) co_return PushWindow(std::move(windowId));
    co_await UIManager::Instance()->Push(std::move(windowId), true, true);
}

void TownFacilityEntry::FocusTileObject(int tileObjectId) {
    const auto camera = SceneServices::TryGet<ITownCamera>();
    const auto registry = SceneServices::TryGet<ITileObjectRegistry>();
    if (!camera || !registry) return;
    for (const Handle<TileObjectBehaviorController>& tileObject : registry->GetAllTileObjects()) {
        // Null entries are passed over, and the first object with the id wins when several are
        // placed. With no match the camera stays where it is.
        if (!tileObject || tileObject->TileObjectId() != tileObjectId) continue;
        camera->FocusOnTileObject(tileObject, GameConstants::TileObjectFocusViewportY);
        camera->FocusOff();
        return;
    }
}

}  // namespace qm
