#!/usr/bin/env bash
# Counts the instructions of one picture, drawn by the software rasteriser on one thread, which the machine's load does
# not change: the town of a level-12 save and the puzzle at its largest board (level 80); then, on the town at level
# 48 that scripts/window-screens.play makes (thirty friends, a ranking of sixty, the cats of levels 20 to 48), that
# town alone and the windows over it: the swan pond as the baby hops, the town hall's cats, the friends, the ranking
# and Summer Pinball's beach board. A window's own part is its picture less the town's alone. Each is the second
# picture taken, the first having loaded what it draws, with the view come to rest, as a player looks at it between
# moves. With a second build, counts both and compares their screenshots pixel by pixel. Needs a release build,
# valgrind, and ImageMagick to compare. JOBS (3) counts at once; SCENES names fewer, as "town48 friends".
#   scripts/frame-cost.sh [BUILD [OTHER_BUILD]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
builds=("${1:-$root/build/release}" "${@:2}")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
# Says why a play failed, in the driver's own words (the script, its line and what went wrong), from its log $2.
failed() {
    local why
    why=$(grep '^quiltmoor-drive: ' "$2" | tail -n 1 || true)
    echo "The play $1 failed: ${why:-$(tail -n 1 "$2")}" >&2
}
echo 'play 12' | "${builds[0]}/quiltmoor-drive" --data-dir "$folder/early" --clock 2026-06-10T12:00:00Z - \
    >/dev/null 2>"$folder/early.log" || { failed 'that plays to level 12' "$folder/early.log"; exit 1; }
"${builds[0]}/quiltmoor-drive" --data-dir "$folder/later" --clock 2026-06-10T12:00:00Z \
    "$root/scripts/window-screens.play" >/dev/null 2>"$folder/later.log" ||
    { failed scripts/window-screens.play "$folder/later.log"; exit 1; }

# Takes the pictures of a scene under callgrind: $1 build, $2 run folder, $3 save, $4 clock, $5 what leads to it.
measure() {
    local build=$1 run=$2
    mkdir -p "$run"
    cp -r "$folder/$3" "$run/save"
    printf 'include %s\ntap 270 820\n%s\nscreenshot %s\nrun 0.1\nscreenshot %s\n' "$root/tests/play/title.inc" \
        "$5" "$run/first.png" "$run/second.png" >"$run/play"
    LP_NUM_THREADS=0 valgrind --tool=callgrind --callgrind-out-file="$run/counts" --collect-atstart=no \
        --toggle-collect='qm::Display::Capture*' --dump-after='qm::Display::Capture()' \
        "$build/quiltmoor-drive" --data-dir "$run/save" --clock "$4" "$run/play" >/dev/null 2>"$run/log" ||
        { failed "of ${run##*/} with $build" "$run/log"; touch "$run/failed"; }
}

# The later town opens on the pond, where the baby hops; closed once it takes a finger, it leaves the town at level 48.
# The town's ground is kept drawn while the view rests (docs/drawing.md), but not while the brook's duck swims into
# view at the screen's edge, about half of each eight seconds; every picture of that town is taken while the duck is
# out of view, so that the town under a window and alone are drawn alike.
town48=$'run 2\nwait WinStreakWindow\ntap WinStreakWindow/Panel/Bottom/CloseButton2\nrun 3'
read -r -a scenes <<<"${SCENES:-town puzzle town48 pond townhall friends ranking pinball}"
declare -A leads=(
    [town]=$'run 3\nclose-windows\nrun 3'
    [puzzle]=$'run 1\nenter-level 80\nrun 9'
    [town48]=$town48$'\nrun 2'
    [pond]='run 7'
    [townhall]=$town48$'\ntap OwnedCatButton\nwait TownHallWindow\nrun 3'
    [friends]=$town48$'\ntap FriendButton\nwait FriendWindow\nrun 3'
    [ranking]=$town48$'\ntap TownRankEntryCell/EntryButton\nwait TownRankWindow\nrun 3'
    [pinball]=$town48$'\ntap LiveOpsEventEntry5/EntryButton\nwait LiveOpsEventWindow_5\nrun 3'
)
declare -A names=([town]='town, level 12' [puzzle]='puzzle, level 80' [town48]='town, level 48'
    [pond]='the swan pond' [townhall]="the town hall's cats" [friends]='the friends' [ranking]='the ranking'
    [pinball]="Summer Pinball's beach board")
for scene in "${scenes[@]}"; do
    save=early clock=2026-06-10T12:00:00Z
    [[ $scene == town || $scene == puzzle ]] || save=later clock=2026-06-10T12:05:00Z
    for i in "${!builds[@]}"; do
        while (($(jobs -rp | wc -l) >= ${JOBS:-3})); do wait -n; done
        measure "${builds[$i]}" "$folder/$scene-$i" "$save" "$clock" "${leads[$scene]}" &
    done
done
wait
count() { awk '/^summary:/ {printf "%.1f", $2 / 1e6}' "$folder/$1-$2/counts.2"; }
status=0
for scene in "${scenes[@]}"; do
    line="${names[$scene]}:"
    for i in "${!builds[@]}"; do
        if [[ -e $folder/$scene-$i/failed ]]; then
            line+=" not counted, as its play failed (${builds[$i]})" status=1
            continue
        fi
        line+=" $(count "$scene" "$i") million"
        if [[ $scene != town && $scene != puzzle && $scene != town48 && -e $folder/town48-$i/counts.2 ]]; then
            line+=", its own $(awk -v all="$(count "$scene" "$i")" -v town="$(count town48 "$i")" \
                'BEGIN {printf "%.1f (%.2f of the town)", all - town, (all - town) / town}')"
        fi
        line+=" (${builds[$i]})"
    done
    echo "$line"
    if ((${#builds[@]} > 1)) && [[ -e $folder/$scene-0/second.png && -e $folder/$scene-1/second.png ]]; then
        differing=$(compare -metric AE "$folder/$scene-0/second.png" "$folder/$scene-1/second.png" /dev/null 2>&1 || true)
        echo "  pixels that differ: $differing"
    fi
done
echo "Load average: $(cut -d ' ' -f 1-3 /proc/loadavg)"
exit $status
