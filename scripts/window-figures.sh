#!/usr/bin/env bash
# Measures the real game in a 540x960 window on a virtual display, drawn by the software rasteriser: frames a second
# and processor time a frame, each beside the load average.
#  - On a level-12 save: the town and the puzzle, peak and resident memory, the processor time and wake-ups of the
#    minimised game, and the quality manager's steps between its levels.
#  - With --screens, then the screens that came later, from a town at level 48 with the regions up to the swan pond's,
#    signed in, with thirty friends and a ranking in the local cloud, under a clock set by faketime: on 10 June 2026
#    the pond as the baby hops, the town, the lists with a skeletal cat in each row (the town hall's cats, the friends,
#    the ranking), the event windows of the three slots (Card Show, the Otter Clap Party, and Summer Pinball's beach
#    board with a ball fired every 0.45 s) and the puzzle; on 20 December Spooky Cat Town's street.
# Needs a release build and: apt-get install xvfb openbox xdotool faketime
# With WINDOW_SHOTS=FOLDER, the window is also photographed as each measurement begins (ImageMagick's import).
#   scripts/window-figures.sh [--screens] [GAME]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
screens=
[[ ${1-} != --screens ]] || { screens=yes; shift; }
game=${1:-$root/build/release/quiltmoor}
drive=$root/build/release/quiltmoor-drive
for tool in Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: apt-get install xvfb openbox xdotool faketime" >&2; exit 2; }
done
# The clock is set through the library that faketime preloads, so that the game keeps its own process.
faketime=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1) || true
[[ -z $screens || -n $faketime ]] || { echo "faketime is missing: apt-get install faketime" >&2; exit 2; }


# A release build writes the quality manager's steps and the memory at its peak only when asked to; a build from
# before it could be asked says so instead of counting nothing.
logging=()
! "$game" --help 2>/dev/null | grep -q -- '--log LEVEL' || logging=(--log info)

folder=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$folder"' EXIT

exec {displays}<> <(:)
Xvfb -displayfd "$displays" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
read -r -u "$displays" number
export DISPLAY=:$number
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# start SAVE [TIME]: starts the game on that data folder, its clock at that moment if one is given. The mixer runs as
# it would with a sound card; Mesa writes its frame count every half second.
start() {
    local save=$1 clock=()
    [[ -z ${2-} ]] || clock=(env "LD_PRELOAD=$faketime" "FAKETIME=@$2")
    rm -rf "$folder/frames" && mkdir "$folder/frames"
    ALSOFT_DRIVERS=null GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_PERIOD=0.5 \
        GALLIUM_HUD_DUMP_DIR="$folder/frames" "${clock[@]}" "$game" "${logging[@]}" --data-dir "$save" >"$folder/log" 2>&1 &
    game_pid=$!
    pids+=("$game_pid")
    window=
    until [[ -n $window ]]; do
        sleep 1
        window=$(xdotool search --pid "$game_pid" 2>/dev/null | tail -n 1) || true
    done
}
stop() {
    kill "$game_pid" && wait "$game_pid" 2>/dev/null || true
}

ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
wakeups() { cat /proc/"$game_pid"/task/*/status | awk '/^voluntary_ctxt_switches/ {sum += $2} END {print sum}'; }
memory() { awk -v key="$1:" '$1 == key {printf "%.0f MB", $2 * 1.024 / 1000}' "/proc/$game_pid/status"; }
tap() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# Frames a second over the next ten seconds, the processor time that each took on all threads, and the load.
frames() {
    local lines ticks0
    [[ -z ${WINDOW_SHOTS-} ]] || import -window "$window" "$WINDOW_SHOTS/$(printf %02d "$(ls "$WINDOW_SHOTS" | wc -l)").png"
    lines=$(wc -l <"$folder/frames/fps")
    ticks0=$(ticks)
    sleep 10
    tail -n +$((lines + 1)) "$folder/frames/fps" | awk -v ticks=$(($(ticks) - ticks0)) -v load="$(cut -d ' ' -f 1 /proc/loadavg)" '
        {sum += $1; count++; if (count == 1 || $1 < least) least = $1}
        END {printf "%.0f frames a second (lowest half second %.0f), %.1f ms of processor time a frame, at load %s\n",
             sum / count, least, ticks * 10 / (sum / count * 10), load}'
}

echo 'play 12' | "$drive" --data-dir "$folder/save" --clock 2026-06-10T12:00:00Z - 2>/dev/null
start "$folder/save"
sleep 6
tap 270 820 # Tap to start
sleep 8
echo "Town: $(frames)"
tap 270 783 # the level button
sleep 5
echo "Puzzle: $(frames)"
echo "Memory: peak $(memory VmHWM), resident now $(memory VmRSS)"
if [[ -n ${logging[*]} ]]; then
    echo "At the peak: $(grep -o 'The peak resident memory rose.*' "$folder/log" | tail -n 1)"
fi
xdotool windowminimize "$window"
sleep 3
read -r ticks0 wakeups0 < <(echo "$(ticks) $(wakeups)")
sleep 10
echo "Minimised for 10 s: $(($(ticks) - ticks0)) hundredths of a second of processor time, $(($(wakeups) - wakeups0)) wake-ups"
# The quality manager writes each step down or back up with an arrow between the levels.
if [[ -n ${logging[*]} ]]; then
    echo "Quality steps: $(grep -c '\[AutoQualityManager\].*→' "$folder/log" || true)"
    grep '\[AutoQualityManager\].*→' "$folder/log" | sed 's/^/  /' || true
else
    echo "Quality steps: not counted, as this build cannot be asked to write them"
fi
echo "Load average: $(cut -d ' ' -f 1-3 /proc/loadavg) on $(nproc) processors"
stop
[[ -n $screens ]] || exit 0

# The driver walks each screen once by name, so that no first-time guide stands over it in the window, and writes
# down where its buttons are; the window is then tapped at the same places, as the screen has the same size.
"$drive" --data-dir "$folder/later" --clock 2026-06-10T12:00:00Z "$root/scripts/window-screens.play" \
    >"$folder/buttons" 2>"$folder/log" || { tail -n 5 "$folder/log" >&2; exit 1; }
# at PATH: where the button of that path, under the window stack, lies in the window.
at() {
    python3 -c '
import json, sys
for line in open(sys.argv[1]):
    if line.startswith("[{\"name\""):
        for button in json.loads(line):
            if button["path"].endswith("/" + sys.argv[2]): print(button["x"], 960 - button["y"]); sys.exit()
sys.exit("no button " + sys.argv[2])' "$folder/buttons" "$1"
}
# shows NAME PATH: taps that button and measures what it opens, then closes it by the button CLOSE.
shows() {
    local name=$1 open=$2 close=$3
    tap $(at "$open")
    sleep 4
    echo "$name: $(frames)"
    tap $(at "$close")
    sleep 3
}

start "$folder/later" '2026-06-10 12:05:00'
sleep 6
tap 270 820 # Tap to start: the main screen shows the baby's hop at once
sleep 2
echo "The swan pond as the baby hops: $(frames)"
tap $(at WinStreakWindow/Panel/Bottom/CloseButton2)
sleep 4
echo "Town at level 48: $(frames)"
shows "The town hall's cats" MainWindow/Bottom/BottomBar/OwnedCatButton TownHallWindow/Panel/CloseButton
shows "Friends: thirty, and five asking" MainWindow/Bottom/BottomBar/FriendButton FriendWindow/Panel/CloseButton
shows "The town ranking" MainWindow/Entries/TownRankEntryCell/EntryButton TownRankWindow/Panel/CloseButton
shows "Card Show (slot 1)" LiveOpsEventEntry4/EntryButton LiveOpsEventWindow_4/Top/CloseButton
shows "The Otter Clap Party (slot 2)" LiveOpsEventEntry6/EntryButton LiveOpsEventWindow_6/Top/CloseButton
tap $(at LiveOpsEventEntry5/EntryButton)
sleep 4
echo "Summer Pinball's beach board, resting (slot 3): $(frames)"
fire=$(at LiveOpsEventWindow_5/TabPages/GamePanel/GameTab/FireButton)
(for ((shot = 0; shot < 30; shot++)); do tap $fire; sleep 0.45; done) &
echo "Summer Pinball's beach board, a ball fired every 0.45 s: $(frames)"
wait $!
tap $(at LiveOpsEventWindow_5/Top/CloseButton)
sleep 3
tap $(at MainWindow/Bottom/PlayEntry/PlayButton)
sleep 5
echo "Puzzle at level 49: $(frames)"
echo "Memory: peak $(memory VmHWM), resident now $(memory VmRSS)"
stop

"$drive" --data-dir "$folder/later" --clock 2026-12-20T12:00:00Z "$root/scripts/window-street.play" \
    >"$folder/buttons" 2>"$folder/log" || { tail -n 5 "$folder/log" >&2; exit 1; }
start "$folder/later" '2026-12-20 12:05:00'
sleep 6
tap 270 820
sleep 6
tap $(at LiveOpsEventEntry7/EntryButton)
sleep 4
echo "Spooky Cat Town's street, resting: $(frames)"
echo "Load average: $(cut -d ' ' -f 1-3 /proc/loadavg) on $(nproc) processors"
stop
