#!/usr/bin/env bash
# Fails when a layer includes one above it, when a floor of the game includes one above it (but for the includes listed
# below with their reasons), or when anything but the engine and the platform sees a system library.
set -u
cd "$(dirname "$0")/../src" || exit 1

status=0
forbid() {
    local pattern=$1
    shift
    if grep -rnsE "^#include $pattern" "$@" | sed 's/$/  <- error: not allowed in this layer/' | grep .; then
        status=1
    fi
}

game=(analytics backend logic app puzzle town events ui)
above=$(IFS='|' && echo "${game[*]}")
for layer in data framework engine platform core; do
    forbid "\"($above)/" "$layer"
    above+="|$layer"
done
forbid '<(SDL|GLES|EGL|AL/|sqlite3|curl/)' core framework data "${game[@]}"

# The floors of the game, from the bottom. A file stands on the floor of the most specific folder that holds it, so
# `town/rules/` is a rule though `town/` is the world. A file may include its own floor and those below it.
floors=(
    "services   analytics/ app/sound/ app/quality/"
    "rules      logic/ events/*/ town/rules/ analytics/wiring/"
    "cloud      backend/ app/ads/ app/support/"
    "shared-ui  ui/"
    "app        app/"
    "world      town/ puzzle/ events/*/scene/ backend/sync/ ui/preview/"
    "screens    ui/windows/ events/*/windows/"
    "start-up   app/boot/ app/host/ app/debug/"
)

# Includes up a floor that the game means: the file (a pattern) and the header it may include.
allowed=(
    # rules up to app
    # the cat-play rules set the player's reminders again when they hand out tickets: to a newly unlocked play, at the
    # daily refill and after an ad
    "town/rules/cats/CatPlayActionLogic.cpp app/notifications/LocalNotificationManager.h"
    # the cat-play rules refill the tickets and forget the day's ads when the device's day turns
    "town/rules/cats/CatPlayActionLogic.cpp app/time/TimeManager.h"
    # shared-ui up to world
    # the shared pass-through button carries the town camera's mark, so that a drag begun on it pans the town
    "ui/widgets/input/CameraPanPassthrough.h town/camera/ICameraPanPassthrough.h"
    # a town cat's view has the town's depth sorter gather its renderers again once a costume's effect is attached
    "ui/cats/WorldCatSpine.cpp town/visuals/WorldYSorter.h"
    # a painted object drawn in a window recolours its particles as the town's recolouring binds them
    "ui/palette/TileObjectGraphicRecolorView.cpp town/visuals/TileObjectRecolorView.h"
    # shared-ui up to screens
    # the owned-cat button of the bottom bar opens the owned-cat screens at their first open tab
    "ui/bottombar/BottomButtons.cpp ui/windows/ownedcat/OwnedCatContextWindow.h"
    # a tap on an item's or a currency's cell opens its preview, and on a theme's cell the theme's preview
    "ui/cells/GameItemCell.cpp ui/windows/shop/preview/PreviewWindow.h"
    "ui/cells/ResourceCurrencyCell.cpp ui/windows/shop/preview/PreviewWindow.h"
    "ui/cells/GameItemCell.cpp ui/windows/shop/preview/TileObjectThemePreviewWindow.h"
    # the currency panel's buy buttons, and the prompt that says coins or gems are short, open that resource shop
    "ui/cells/ResourcePanel.cpp ui/windows/shop/ResourceShopWindow.h"
    "ui/prompts/InsufficientResourceShopPrompt.cpp ui/windows/shop/ResourceShopWindow.h"
    # shared-ui up to start-up
    # the loading window's bar shows how far the boot has come
    "ui/dialogs/IntroLoadingWindow.cpp app/boot/BootProgressTracker.h"
    # app up to screens
    # a standard ban lets the player reach customer support, as often as they like, but never the game
    "app/gates/AccountBanUxHandler.cpp ui/windows/settings/CustomerSupportInquiryRunner.h"
    # the mail session first finishes the claims that an earlier run cut off, before it counts the mail
    "app/social/MailManager.cpp ui/windows/mailbox/MailClaimFlow.h"
    # app up to start-up
    # a sign-out, a deleted account or one ended from elsewhere starts the game over, signed out
    "app/auth/AuthSessionUxHandler.cpp app/boot/GameRestart.h"
    # a write that the cloud refuses for a banned account starts the game over, so that it stops at the ban
    "app/gates/AccountBanSession.cpp app/boot/GameRestart.h"
    # a broken trusted time starts the game over to set the clock again
    "app/gates/ServerTimeTamperUxHandler.cpp app/boot/GameRestart.h"
    # world up to screens
    # the save sync asks the player which save to keep
    "backend/sync/SaveConflictUxHandler.cpp ui/windows/backup/SaveResolveWindow.h"
    # the mouse toy fills a mark of the puzzle screen each time an arrow catches it
    "puzzle/catplay/MouseToyModeController.cpp ui/windows/puzzle/PlayArrowCoreWindow.h"
    # a cat walks into the town, is named and welcomed
    "town/cats/flows/CatAcquisitionFarewellSystem.Arrival.cpp ui/windows/cats/CatGreetingWindows.h"
    # a cat is let go on its journey, walks out and says goodbye
    "town/cats/flows/CatAcquisitionFarewellSystem.Farewell.cpp ui/windows/cats/AbandonCatWindow.h"
    "town/cats/flows/CatAcquisitionFarewellSystem.Farewell.cpp ui/windows/cats/CatGreetingWindows.h"
    # a tapped cat shows its focus window, which the town listens to, and its thought is written there
    "town/cats/touch/CatThinkingGuideSystem.cpp ui/windows/cats/CatFocusWindow.h"
    "town/cats/touch/TownCatInputHandler.Focus.cpp ui/windows/cats/CatFocusWindow.h"
    # playing with a cat opens the puzzle screen and hands it the cat and the board
    "town/cats/touch/TownCatInputHandler.Play.cpp ui/windows/puzzle/PlayArrowCoreWindow.h"
    # a tapped facility, or its bubble, opens its window
    "town/facilities/* ui/windows/facilities/TownFacilityEntry.h"
    # the region controller opens its purchase dialog
    "town/land/TownRegionController.cpp ui/windows/region/BuyRegionWindow.h"
    # world up to start-up
    # a cloud save restored while the game runs starts the game over with it
    "backend/sync/SaveConflictUxHandler.cpp app/boot/GameRestart.h"
)

{
    printf 'floor %s\n' "${floors[@]}"
    ((${#allowed[@]})) && printf 'allow %s\n' "${allowed[@]}"
    find "${game[@]}" \( -name '*.h' -o -name '*.cpp' \) -printf 'file %p\n'
    grep -rnsE '^#include "[a-z]+/' "${game[@]}" | sed -E 's/^([^:]+):([0-9]+):#include "([^"]+)".*/include \1 \2 \3/'
} | awk -v game="${game[*]}" '
    function glob(pattern) { gsub(/\*/, "[^/]+", pattern); return "^" pattern }
    function floor_of(path,    i, best, length_of_best) {
        best = 0
        for (i = 1; i <= patterns; i++) {
            if (path ~ pattern[i] && length(pattern[i]) > length_of_best) {
                best = pattern_floor[i]
                length_of_best = length(pattern[i])
            }
        }
        return best
    }
    BEGIN { split(game, game_folder, " "); for (i in game_folder) in_game[game_folder[i]] = 1 }
    $1 == "floor" {
        floors++
        name[floors] = $2
        for (i = 3; i <= NF; i++) { pattern[++patterns] = glob($i); pattern_floor[patterns] = floors }
        next
    }
    $1 == "allow" { allowed_from[++allows] = glob($2) "$"; allowed_to[allows] = $3; next }
    $1 == "file" && !floor_of($2) { print $2 "  <- error: stands on no floor of the game"; failed = 1; next }
    $1 == "include" {
        split($4, parts, "/")
        if (!(parts[1] in in_game)) next
        from = floor_of($2)
        to = floor_of($4)
        if (to <= from) next
        for (i = 1; i <= allows; i++) {
            if ($2 ~ allowed_from[i] && $4 == allowed_to[i]) { used[i] = 1; next }
        }
        printf "%s:%s: includes %s  <- error: the %s floor is above the %s floor\n", $2, $3, $4, name[to], name[from]
        failed = 1
    }
    END {
        for (i = 1; i <= allows; i++) {
            if (!used[i]) { print "allowed include " allowed_to[i] " is no longer made  <- error: take it off the list"; failed = 1 }
        }
        exit failed
    }
' || status=1
exit $status
