#!/usr/bin/env bash
# driver-failures.sh DRIVER FOLDER: a script that goes wrong fails, naming its line, or no play test could be trusted.
set -u
driver=$1 folder=$2
plays=$(cd "$(dirname "$0")/../../play" && pwd)
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"
failures=0

# fails "WHAT IT SAYS" LINES...: the script of those lines, after booting to the title, must fail so.
fails() {
    local says=$1 code
    shift
    rm -rf data
    { echo "include $plays/title.inc" && printf '%s\n' "$@"; } >script.play
    timeout 300 "$driver" --data-dir data --seed 1 --clock 2026-06-10T12:00:00Z script.play >out 2>err
    code=$?
    if ((code == 0)) || ! grep -q "^quiltmoor-drive: $says" err; then
        echo "FAILED: exit $code, and no '$says' for:" && cat script.play && tail -n 3 err
        failures=$((failures + 1))
    fi
}

# passes LINES...: the script of those lines, after booting to the title, must pass.
passes() {
    rm -rf data
    { echo "include $plays/title.inc" && printf '%s\n' "$@"; } >script.play
    if ! timeout 300 "$driver" --data-dir data --seed 1 --clock 2026-06-10T12:00:00Z script.play >out 2>err; then
        echo "FAILED, though it should pass:" && cat script.play && tail -n 3 err
        failures=$((failures + 1))
    fi
}

fails "script.play:2: frobnicate: there is no such command" "frobnicate"
fails "script.play:3: expect window ShopWindow: that is not so" "run 1" "expect window ShopWindow"
fails "script.play:2: wait ShopWindow: the wait timed out" "wait ShopWindow"
fails "script.play:2: tap ShopButton: cannot reach 'ShopButton': there is no such" "tap ShopButton"
# A tap that would do nothing: on a window under the top one, or on one that is closing, which still catches fingers.
fails "script.play:4: tap TitleWindow: cannot reach 'TitleWindow': its window TitleWindow takes no input" \
    "open AdTutorialWindow" "run 1" "tap TitleWindow"
fails "script.play:5: tap ContinueButton: cannot reach 'ContinueButton'" \
    "open AdTutorialWindow" "run 1" "tap ContinueButton" "tap ContinueButton"
# A tap at a point fails so too, where what lies topmost there belongs to such a window; one on a window that takes
# input passes.
fails "script.play:5: tap 270 299: cannot reach '270 299': its window AdTutorialWindow takes no input" \
    "open AdTutorialWindow" "run 1" "tap ContinueButton" "tap 270 299"
passes "open AdTutorialWindow" "run 1" "tap 270 299" "wait not window AdTutorialWindow" "run 1" "tap 270 500"
# A window that only stopped taking input, under another, has not gone.
fails "script.play:4: wait not window TitleWindow: the wait timed out" "open AdTutorialWindow" "run 1" "wait not window TitleWindow"
fails "script.play:3: expect not window TitleWindow: that is not so" "open AdTutorialWindow" "expect not window TitleWindow"
passes "open AdTutorialWindow" "run 1" "tap ContinueButton" "wait not window AdTutorialWindow" \
    "expect not window AdTutorialWindow" "tap TitleWindow"
fails "script.play:2: open NoSuchWindow: the game logged an error" "open NoSuchWindow"
# The random player fails where a place drawn ready takes no press for more than 3 s, naming the place, its window
# and the cause: a window's group that takes no input or lets every finger through, while the window keeps its look
# (or where the press rule draws it not ready for that, as long).
settings="'UIManager/RootCanvas/SettingWindow/[^']*' in SettingWindow at [0-9]*, [0-9]*"
fails "script.play:4: monkey 100: $settings \(took no press\|was drawn not ready, with nothing on its way,\) for 3.[0-9] s: the group of 'UIManager/RootCanvas/SettingWindow' takes no input" \
    "open SettingWindow" "deafen SettingWindow input" "monkey 100"
fails "script.play:4: monkey 100: $settings \(took no press\|was drawn not ready, with nothing on its way,\) for 3.[0-9] s: fingers pass through it: the group of 'UIManager/RootCanvas/SettingWindow' blocks no raycasts" \
    "open SettingWindow" "deafen SettingWindow raycasts" "monkey 100"
# A level's board is such a place too.
fails "script.play:6: monkey 100: 'UIManager/RootCanvas/PlayArrowCoreWindow/[^']*/GameView' in PlayArrowCoreWindow at [0-9]*, [0-9]* took no press for 3.[0-9] s: fingers pass through it" \
    "enter-level 3" "wait window PlayArrowCoreWindow" "run 2" "deafen PlayArrowCoreWindow raycasts" "monkey 100"
# Or something that is drawn nowhere catches the finger there.
fails "script.play:4: monkey 100: $settings took no press for 3.[0-9] s: 'UIManager/RootCanvas/SettingWindow/Veil', drawn nowhere, of SettingWindow catches the finger there" \
    "open SettingWindow" "veil SettingWindow" "monkey 100"
# And where the press rule refuses what it draws not ready for as long, with no window on its way; a shorter refusal
# is no failure.
fails "script.play:4: monkey 100: $settings was drawn not ready, with nothing on its way, for 3.[0-9] s: " \
    "open SettingWindow" "hold-input SettingWindow 3.5" "monkey 100"
passes "open SettingWindow" "hold-input SettingWindow 1" "monkey 100"
passes "open SettingWindow" "hold-input SettingWindow 2.5" "monkey 100"
fails "the expected error never came: Unheard" "expect error Unheard" "run 1"

# A data folder that the game cannot claim is refused in one line before anything in it is read, and in one that it
# can, only plain files are: what a link leads to may be read for ever.
timeout 20 "$driver" --data-dir /proc/self --seed 1 script.play >out 2>err
code=$?
if ((code != 1)) || [[ $(cat err) != "quiltmoor-drive: cannot write to the data folder /proc/self: "* || $(wc -l <err) != 1 ]]; then
    echo "FAILED: exit $code, and not one line that /proc/self cannot be written:" && tail -n 3 err
    failures=$((failures + 1))
fi
rm -rf data && mkdir data && ln -s /proc/self/pagemap data/memory
{ echo "include $plays/title.inc" && echo "run 1"; } >script.play
if ! timeout 120 "$driver" --data-dir data --seed 1 --clock 2026-06-10T12:00:00Z script.play >out 2>err; then
    echo "FAILED: a link in the data folder kept the game from starting:" && tail -n 3 err
    failures=$((failures + 1))
fi
exit $((failures > 0))
