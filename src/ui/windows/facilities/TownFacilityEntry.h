#pragma once

#include <string>
#include <string_view>

#include "core/Handle.h"
#include "core/async/Task.h"
#include "data/gamedata/rows/FeatureUnlockData.h"

namespace qm {

class GuideWindow;

/// How the town's facilities, the quick menu, the town edit window and the shortcuts open a facility: which window,
/// whether the feature lets them in, and where the camera goes first. It keeps no state; each entry starts its work and
/// returns before it ends.
class TownFacilityEntry {
public:
    static constexpr const char* PeddlerGuideWindowPrefab = "PeddlerResellGuideWindow";
    static constexpr std::string_view PeddlerGuideKey = "HasShownPeddlerResellGuide";

    /// The book with something new in it, cats first; the cat book when nothing is new.
    static void OpenCodexBook();
    /// Over the town edit window, which stays visible when `hideCurrent` is false.
    static void OpenCodexBookTheme(bool hideCurrent);
    static void OpenFeedingStation();
    /// Without framing the porch first.
    static void OpenStrayFeed();
    /// The owned-cat screen on its first open tab, at the cat last looked at.
    static void OpenTownHall();
    /// The player's mail, and what was sent to everyone.
    static void OpenMailbox();
    /// The cats that did not come back from the bus.
    static void OpenCatBusMissingList();
    /// During the peddler's buy tutorial his page of the shop, after his guide on the first visit; after it his resale
    /// mode. Nothing while he has not come.
    static void OpenPeddler();
    /// The cat bus window, once the camera has turned to the bus stop.
    static void OpenCatBus();

    /// The running streak's window, or the start window while one can be started. These three refuse, logged, while
    /// their feature is closed.
    static void OpenWinStreak();
    /// The management of the town's objects, which the moles upgrade.
    static void OpenMoleWorkshop();
    /// The camera goes to the dye works, then the paint mode opens; nothing while another mode is on its way in.
    static void OpenPaintWorkshop();

    /// Sends the camera to the first placed object of that kind and lets go at once, so the player may pan away.
    static void FocusTileObject(int tileObjectId);

    /// The peddler's guide, on the first visit outside the first-launch tutorial; none otherwise.
    static Task<Handle<GuideWindow>> TryPushPeddlerFirstEntryGuideAsync();
    /// The same guide, whenever the player asks for it.
    static void PushPeddlerGuide();

    static std::string ResolveCodexWindowId();

private:
    static void PushWindow(std::string windowId, bool hideCurrent = true);
    /// Holds the mode's start until its window is up, or refused.
    static Task<> OpenModeAsync(std::string windowId);
    static bool IsOpen(FeatureType feature);
    static Task<> OpenPeddlerShopAfterGuideAsync();
    static Task<> OfferWinStreakAsync();
    /// The start window's answer: the streak starts, and its pond takes the start window's place.
    static void StartWinStreak();
    static void MoveToPeddlerShop();
};

}  // namespace qm
