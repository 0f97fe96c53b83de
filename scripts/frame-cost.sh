#!/usr/bin/env bash
# Counts the instructions of one picture of the town (a level-12 save) and of the puzzle at its largest board (level
# 80), drawn by the software rasteriser on one thread, which the machine's load does not change. Each is the second
# picture taken, the first having loaded what it draws, with the view come to rest, as a player looks at it between
# moves. With a second build, counts both and compares their screenshots pixel by pixel. Needs a release build, valgrind, and ImageMagick to compare.
#   scripts/frame-cost.sh [BUILD [OTHER_BUILD]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
builds=("${1:-$root/build/release}" "${@:2}")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
echo 'play 12' | "${builds[0]}/quiltmoor-drive" --data-dir "$folder/save" --clock 2026-06-10T12:00:00Z - >/dev/null 2>&1

# Takes the pictures of a scene under callgrind: $1 build, $2 run folder, $3 what leads to the scene.
measure() {
    local build=$1 run=$2
    mkdir -p "$run"
    cp -r "$folder/save" "$run/save"
    printf 'include %s\ntap 270 820\n%s\nscreenshot %s\nrun 0.1\nscreenshot %s\n' "$root/tests/play/title.inc" \
        "$3" "$run/first.png" "$run/second.png" >"$run/play"
    LP_NUM_THREADS=0 valgrind --tool=callgrind --callgrind-out-file="$run/counts" --collect-atstart=no \
        --toggle-collect='qm::Display::Capture*' --dump-after='qm::Display::Capture()' \
        "$build/quiltmoor-drive" --data-dir "$run/save" --clock 2026-06-10T12:00:00Z "$run/play" >/dev/null 2>&1
}

scenes=(town puzzle)
declare -A leads=([town]=$'run 3\nclose-windows\nrun 3' [puzzle]=$'run 1\nenter-level 80\nrun 9')
for scene in "${scenes[@]}"; do
    for i in "${!builds[@]}"; do measure "${builds[$i]}" "$folder/$scene-$i" "${leads[$scene]}" & done
done
wait
for scene in "${scenes[@]}"; do
    line="$scene:"
    for i in "${!builds[@]}"; do
        line+=" $(awk '/^summary:/ {printf "%.1f", $2 / 1e6}' "$folder/$scene-$i/counts.2") million (${builds[$i]})"
    done
    echo "$line"
    if ((${#builds[@]} > 1)); then
        differing=$(compare -metric AE "$folder/$scene-0/second.png" "$folder/$scene-1/second.png" /dev/null 2>&1 || true)
        echo "  pixels that differ: $differing"
    fi
done
echo "Load average: $(cut -d ' ' -f 1-3 /proc/loadavg)"
