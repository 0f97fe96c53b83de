#!/usr/bin/env bash
# Measures the real game in a 540x960 window on a virtual display, drawn by the software rasteriser, on a level-12
# save: frames a second and processor time a frame in the town and the puzzle, peak and resident memory, the processor
# time and wake-ups of the minimised game, and the quality manager's steps between its levels. Needs a release build
# and: apt-get install xvfb openbox xdotool
#   scripts/window-figures.sh [GAME]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/release/quiltmoor}
for tool in Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: apt-get install xvfb openbox xdotool" >&2; exit 2; }
done

folder=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$folder"' EXIT
echo 'play 12' | "$root/build/release/quiltmoor-drive" --data-dir "$folder/save" --clock 2026-06-10T12:00:00Z - 2>/dev/null

exec {displays}<> <(:)
Xvfb -displayfd "$displays" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
read -r -u "$displays" number
export DISPLAY=:$number
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

# The mixer runs as it would with a sound card; Mesa writes its frame count every half second.
mkdir "$folder/frames"
ALSOFT_DRIVERS=null GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_PERIOD=0.5 \
    GALLIUM_HUD_DUMP_DIR="$folder/frames" "$game" --data-dir "$folder/save" >"$folder/log" 2>&1 &
game_pid=$!
pids+=("$game_pid")
window=
until [[ -n $window ]]; do
    sleep 1
    window=$(xdotool search --pid "$game_pid" 2>/dev/null | tail -n 1) || true
done

ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
wakeups() { cat /proc/"$game_pid"/task/*/status | awk '/^voluntary_ctxt_switches/ {sum += $2} END {print sum}'; }
memory() { awk -v key="$1:" '$1 == key {printf "%.0f MB", $2 * 1.024 / 1000}' "/proc/$game_pid/status"; }
tap() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
# Frames a second over the next ten seconds, and the processor time that each took on all threads.
frames() {
    local lines ticks0
    lines=$(wc -l <"$folder/frames/fps")
    ticks0=$(ticks)
    sleep 10
    tail -n +$((lines + 1)) "$folder/frames/fps" | awk -v ticks=$(($(ticks) - ticks0)) '
        {sum += $1; count++; if (count == 1 || $1 < least) least = $1}
        END {printf "%.0f frames a second (lowest half second %.0f), %.1f ms of processor time a frame\n",
             sum / count, least, ticks * 10 / (sum / count * 10)}'
}

sleep 6
tap 270 820 # Tap to start
sleep 8
echo "Town: $(frames)"
tap 270 783 # the level button
sleep 5
echo "Puzzle: $(frames)"
echo "Memory: peak $(memory VmHWM), resident now $(memory VmRSS)"
xdotool windowminimize "$window"
sleep 3
read -r ticks0 wakeups0 < <(echo "$(ticks) $(wakeups)")
sleep 10
echo "Minimised for 10 s: $(($(ticks) - ticks0)) hundredths of a second of processor time, $(($(wakeups) - wakeups0)) wake-ups"
# The quality manager writes each step down or back up with an arrow between the levels.
echo "Quality steps: $(grep -c '\[AutoQualityManager\].*→' "$folder/log" || true)"
grep '\[AutoQualityManager\].*→' "$folder/log" | sed 's/^/  /' || true
echo "Load average: $(cut -d ' ' -f 1-3 /proc/loadavg) on $(nproc) processors"
