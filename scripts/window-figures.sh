#!/usr/bin/env bash
# Measures the real game in a 540x960 window, or one of the size given, on a virtual display, drawn by the software
# rasteriser: frames a second and processor time a frame, each beside the load average.
#  - On a level-12 save: the town and the puzzle, peak and resident memory, the processor time and wake-ups of the
#    minimised game, and the quality manager's steps between its levels.
#  - With --screens, then the screens that came later, from a town at level 48 with the regions up to the swan pond's,
#    signed in, with thirty friends and a ranking in the local cloud, under a clock set by faketime: on 10 June 2026
#    the pond as the baby hops, the town, the lists with a skeletal cat in each row (the town hall's cats, the friends,
#    the ranking), the event windows of the three slots (Card Show, the Otter Clap Party, and Summer Pinball's beach
#    board with a ball fired every 0.45 s) and the puzzle; on 20 December Spooky Cat Town's street.
# Needs a release build and: apt-get install xvfb openbox xdotool faketime imagemagick
# Each screen is brought up by tapping the game where the driver found its button, and is measured only once the game
# has logged it on top of its windows: a step whose screen does not come up, or that another window covers before its
# measurement ends, stops the script with its name. The window is photographed as each measurement begins (ImageMagick's
# import), into WINDOW_SHOTS=FOLDER if given, else into a folder that the script names at its end and leaves, and the
# process's memory map (/proc's smaps) is kept beside each photograph as its measurement ends.
# Each memory figure is given beside the quality level in force when it was read and the steps before it, and where
# in the run the peak came. A run with a quality step before its figures is neither within the bounds nor over them,
# and is to be run again, unless it is over them all the same.
# With --size, the game and every driver run that finds its buttons are given that screen, the fixed taps and the
# buttons are placed by it, and the bounds are those of a larger screen: 250 MB at the peak and 200 MB in the puzzle,
# where a 540x960 window has 230 and 190.
#   scripts/window-figures.sh [--size WxH] [--screens] [GAME]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/virtual-display.sh"
screens= size=()
while (($# > 0)); do
    case $1 in
    --screens) screens=yes; shift ;;
    --size)
        [[ ${2-} =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] || { echo "--size takes WIDTHxHEIGHT, as 720x1280" >&2; exit 2; }
        size=(--size "$2"); shift 2 ;;
    *) break ;;
    esac
done
width=540 height=960
[[ ${#size[@]} == 0 ]] || IFS=x read -r width height <<<"${size[1]}"
# place X Y: the point of a 540x960 screen at X,Y, at the same share of the width and height of this one.
place() { echo $(($1 * width / 540)) $(($2 * height / 960)); }
if [[ $width == 540 && $height == 960 ]]; then peak_bound=230 puzzle_bound=190; else peak_bound=250 puzzle_bound=200; fi
game=${1:-$root/build/release/quiltmoor}
drive=$root/build/release/quiltmoor-drive
packages="xvfb openbox xdotool faketime imagemagick"
for tool in Xvfb openbox xdotool import; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: apt-get install $packages" >&2; exit 2; }
done
# The clock is set through the library that faketime preloads, so that the game keeps its own process.
faketime=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1) || true
[[ -z $screens || -n $faketime ]] || { echo "faketime is missing: apt-get install $packages" >&2; exit 2; }


# The game logs each window that it shows and hides, and the stack's sort order of each that it pushes: the script
# follows those lines to know which screen is on top. The quality manager's steps and the memory at its peak are in
# the same log.
logging=(--log debug)
"$game" --help 2>/dev/null | grep -q -- '--log LEVEL' ||
    { echo "$game cannot be asked for its log: build it anew" >&2; exit 2; }

folder=$(mktemp -d)
shots=${WINDOW_SHOTS:-$(mktemp -d "${TMPDIR:-/tmp}/window-shots.XXXXXX")}
mkdir -p "$shots"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$folder"' EXIT

# The display holds the window with room for the window manager's frame.
start_virtual_display "$((width + 100 > 1280 ? width + 100 : 1280))x$((height + 100 > 1024 ? height + 100 : 1024))"
echo "The window: ${width}x${height}"

# start SAVE [TIME]: starts the game on that data folder, its clock at that moment if one is given, and waits for its
# window and for its title to be on top. The mixer runs as it would with a sound card; Mesa writes its frame count
# every half second.
start() {
    local save=$1 clock=()
    [[ -z ${2-} ]] || clock=(env "LD_PRELOAD=$faketime" "FAKETIME=@$2")
    rm -rf "$folder/frames" && mkdir "$folder/frames"
    echo "0 the start and the title" >"$folder/places"
    ALSOFT_DRIVERS=null GALLIUM_HUD=fps GALLIUM_HUD_VISIBLE=false GALLIUM_HUD_PERIOD=0.5 \
        GALLIUM_HUD_DUMP_DIR="$folder/frames" "${clock[@]}" "$game" "${logging[@]}" "${size[@]}" --data-dir "$save" >"$folder/log" 2>&1 &
    game_pid=$!
    pids+=("$game_pid")
    window= waited=0
    await "the game's window" 120 window_found
    await "the title" 120 title_ready
}
title_ready() { on_top TitleWindow && grep -q '\[Boot\] All tasks done' "$folder/log"; }
stop() {
    kill "$game_pid" && wait "$game_pid" 2>/dev/null || true
}

# fail STEP WHY: stops the script, naming the step and what the game showed instead.
fail() {
    echo "$1: $2" >&2
    echo "The game's last windows:" >&2
    grep -E '\[UIWindow\] .* (shown|hidden)$' "$folder/log" | tail -n 8 | sed 's/^/  /' >&2
    exit 1
}
window_found() {
    kill -0 "$game_pid" 2>/dev/null || fail "the game's window" "the game ended: $(tail -n 3 "$folder/log")"
    window=$(xdotool search --pid "$game_pid" 2>/dev/null | tail -n 1) || true
    [[ -n $window ]]
}
# The window on top: of those that the game has shown and not hidden since, the one of the highest sort order, and of
# those the last shown.
top() {
    awk '
        match($0, /\[UIWindow\] [^ ]+ shown$/) { split(substr($0, RSTART, RLENGTH), w, " "); shown[w[2]] = ++count }
        match($0, /\[UIWindow\] [^ ]+ hidden$/) { split(substr($0, RSTART, RLENGTH), w, " "); delete shown[w[2]] }
        match($0, /\[UIManager\] Pushed .[^ ]+. \(SortOrder: -?[0-9]+/) {
            split(substr($0, RSTART, RLENGTH), w, " "); id = substr(w[2], 2, length(w[2]) - 2); order[id] = w[4] + 0
        }
        END {
            for (id in shown)
                if (best == "" || order[id] > order[best] || (order[id] == order[best] && shown[id] > shown[best]))
                    best = id
            print best
        }' "$folder/log"
}
on_top() { [[ $(top) == "$1" ]]; }
# await STEP SECONDS CONDITION...: waits until the condition holds, and fails naming the step if it does not in time.
await() {
    local step=$1 seconds=$2
    shift 2
    local until=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS < until)) || fail "$step" "not there after ${seconds} s; on top: '$(top)'"
        sleep 0.2
    done
}
# Lines of windows begun: a tap that the game takes and that opens a window writes one at once, where the window may
# come up only later.
window_lines() {
    grep -c -E '\[UIWindow\] [^ ]+ (initialized|shown)$|\[UIManager\] (Pushed|Reusing)' "$folder/log" || true
}
# await_input: waits out the moment in which what is on top takes no press: a window that a card's close uncovers, or
# a card not yet seen. The game logs each such hold as it begins, with its length; the longest of those logged since
# the last wait is waited out from now, which is never too short.
waited=0
await_input() {
    local lines longest
    lines=$(wc -l <"$folder/log")
    longest=$(awk -v from="$waited" -v to="$lines" 'NR > from && NR <= to && match($0, /takes no (press|input) for [0-9.]+/) {
            split(substr($0, RSTART, RLENGTH), words, " "); if (words[5] > longest) longest = words[5]
        } END {print longest + 0}' "$folder/log")
    waited=$lines
    sleep "$longest"
}
# step NAME WINDOW X Y: taps the window there, once what is on top takes input, until the game puts WINDOW on top. A
# tap that the game does not take leaves its windows as they were, and is tried again; a tap that opens or closes
# anything else fails the step.
step() {
    local name=$1 wanted=$2 x=$3 y=$4 before lines tries
    begin "$name"
    before=$(top)
    for ((tries = 0; tries < 5; tries++)); do
        await_input
        lines=$(window_lines)
        xdotool mousemove --window "$window" "$x" "$y" click 1
        local until=$((SECONDS + 10))
        while ((SECONDS < until)); do
            on_top "$wanted" && return 0
            [[ $(top) == "$before" ]] || { await "$name" 30 on_top "$wanted"; return 0; }
            sleep 0.2
        done
        # The tap was taken if the game has begun a window since: it is then left to finish what it began.
        (($(window_lines) == lines)) || { await "$name" 30 on_top "$wanted"; return 0; }
    done
    fail "$name" "five taps at $x,$y did not bring it up; on top: '$(top)'"
}

# begin NAME: writes down that the step of that name begins where the log stands now.
begin() { echo "$(wc -l <"$folder/log") $1" >>"$folder/places"; }
ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
wakeups() { cat /proc/"$game_pid"/task/*/status | awk '/^voluntary_ctxt_switches/ {sum += $2} END {print sum}'; }
# measure NAME WINDOW: frames a second over the next ten seconds, the processor time that each took on all threads,
# and the load, on the screen whose window is on top from the first moment to the last. Its opening and what it
# loads are left to settle for three seconds first.
measure() {
    local name=$1 wanted=$2 lines ticks0 shot
    begin "$name, measured"
    sleep 3
    on_top "$wanted" || fail "$name" "'$(top)' came over it"
    shot=$shots/$(printf %02d "$(ls "$shots" | grep -c png)")-$(tr -c 'A-Za-z0-9\n' - <<<"$name" | tr A-Z a-z).png
    import -window "$window" "$shot"
    lines=$(wc -l <"$folder/frames/fps")
    ticks0=$(ticks)
    sleep 10
    on_top "$wanted" || fail "$name" "'$(top)' came over it as it was measured"
    cp "/proc/$game_pid/smaps" "${shot%.png}.smaps"
    echo "$name: $(tail -n +$((lines + 1)) "$folder/frames/fps" |
        awk -v ticks=$(($(ticks) - ticks0)) -v load="$(cut -d ' ' -f 1 /proc/loadavg)" '
        {sum += $1; count++; if (count == 1 || $1 < least) least = $1}
        END {printf "%.0f frames a second (lowest half second %.0f), %.1f ms of processor time a frame, at load %s\n",
             sum / count, least, ticks * 10 / (sum / count * 10), load}')"
}
# The quality manager writes the level that it applies, and each step down or back up with an arrow between the levels.
applied='\[AutoQualityManager\] 품질 적용 완료: [A-Za-z]+'
stepped='\[AutoQualityManager\].*→'
# quality LINES: the quality level in force after that many lines of the log, and the steps before them.
quality() {
    local level steps
    level=$(head -n "$1" "$folder/log" | grep -o -E "$applied" | tail -n 1 | sed 's/.*: //') || true
    steps=$(head -n "$1" "$folder/log" | grep -c -E "$stepped") || true
    if ((steps == 0)); then
        echo "quality ${level:-unknown}, no step before it"
    else
        echo "quality ${level:-unknown} after the steps $(head -n "$1" "$folder/log" | grep -o -E '[A-Za-z]+ → [A-Za-z]+' |
            paste -s -d ',' | sed 's/,/, /g')"
    fi
}
# figures PEAK [RESIDENT]: the peak and resident memory, each beside the quality level in force as it was read and the
# steps before it, where in the run the peak came, and whether they are within those bounds in megabytes. A figure
# with a quality step before it is not a measure of the level that the run began at: unless it is over its bound all
# the same, the run is to be run again.
figures() {
    local peak resident lines peaked place verdict until
    lines=$(wc -l <"$folder/log")
    peak=$(awk '$1 == "VmHWM:" {printf "%.0f", $2 * 1.024 / 1000}' "/proc/$game_pid/status")
    resident=$(awk '$1 == "VmRSS:" {printf "%.0f", $2 * 1.024 / 1000}' "/proc/$game_pid/status")
    peaked=$(grep -n 'The peak resident memory rose' "$folder/log" | tail -n 1 | cut -d : -f 1) || true
    place=$(awk -v line="${peaked:-0}" '$1 <= line {sub(/^[0-9]+ /, ""); place = $0} END {print place}' "$folder/places")
    echo "Memory: peak $peak MB ($(quality "${peaked:-$lines}")), resident now $resident MB ($(quality "$lines")), at load $(cut -d ' ' -f 1 /proc/loadavg)"
    echo "At the peak, during \"$place\": $(sed -n "${peaked:-0}p" "$folder/log" | grep -o 'The peak resident memory rose.*')"
    # Where only the peak is bounded, a step after it does not touch it.
    until=$lines
    [[ -n ${2-} ]] || until=${peaked:-$lines}
    if ((peak > $1)) || { [[ -n ${2-} ]] && ((resident > $2)); }; then
        verdict="over"
    elif (($(head -n "$until" "$folder/log" | grep -c -E "$stepped") > 0)); then
        verdict="neither: a quality step came before them, run it again"
    else
        verdict="within"
    fi
    echo "Against a peak of at most $1 MB${2:+ and at most $2 MB resident}: $verdict"
    head -n "$lines" "$folder/log" | grep -E "$stepped" | sed 's/^/  /' || true
}
# prepare NAME PLAY...: runs a driver's play on the save, its buttons written down; says where it failed and why.
prepare() {
    local name=$1
    shift
    "$drive" "${size[@]}" "$@" >"$folder/buttons" 2>"$folder/drive-log" || {
        local why
        why=$(grep -E '^[^ ]*quiltmoor-drive: ' "$folder/drive-log" | tail -n 1) || why=$(tail -n 1 "$folder/drive-log")
        echo "$name failed: $why" >&2
        exit 1
    }
}
# at PATH: where the button of that path, under the window stack, lies in the window.
at() { button_at "$folder/buttons" "$height" "/$1" || { echo "no button $1" >&2; return 1; }; }

# The level-12 save, and where the title's welcome card and the town's buttons are, found by the driver on a copy of it.
prepare "The level-12 save" --data-dir "$folder/save" --clock 2026-06-10T12:00:00Z - <<<'play 12'
cp -r "$folder/save" "$folder/found"
prepare "The level-12 town's buttons" --data-dir "$folder/found" --clock 2026-06-10T12:00:00Z - <<PLAY
restart
wait window TitleWindow
wait not scene Boot
tap $(place 270 820)
wait window StarterPromotionWindow
run 1
dump buttons
tap StarterPromotionWindow/Panel/CloseButton
wait window MainWindow
run 1
dump buttons
PLAY
start "$folder/save"
step "Tap to start" StarterPromotionWindow $(place 270 820)
step "The welcome card closed" MainWindow $(at StarterPromotionWindow/Panel/CloseButton)
measure Town MainWindow
step "The level button" PlayArrowCoreWindow $(at MainWindow/Bottom/PlayEntry/PlayButton)
measure Puzzle PlayArrowCoreWindow
figures "$peak_bound" "$puzzle_bound"
xdotool windowminimize "$window"
sleep 3
read -r ticks0 wakeups0 < <(echo "$(ticks) $(wakeups)")
sleep 10
echo "Minimised for 10 s: $(($(ticks) - ticks0)) hundredths of a second of processor time, $(($(wakeups) - wakeups0)) wake-ups"
echo "Quality steps over the whole run: $(grep -c -E "$stepped" "$folder/log" || true)"
echo "Load average: $(cut -d ' ' -f 1-3 /proc/loadavg) on $(nproc) processors, the window ${width}x${height}"
stop
[[ -n $screens ]] || { echo "Photographs: $shots"; exit 0; }

# The driver walks each screen once by name, so that no first-time guide stands over it in the window, and writes
# down where its buttons are; the window is then tapped at the same places, as the screen has the same size.
prepare scripts/window-screens.play --data-dir "$folder/later" --clock 2026-06-10T12:00:00Z "$root/scripts/window-screens.play"
# shows NAME WINDOW PATH CLOSE: opens that window by its button, measures it, and closes it again by the button CLOSE.
shows() {
    local name=$1 wanted=$2 open=$3 close=$4
    step "$name" "$wanted" $(at "$open")
    measure "$name" "$wanted"
    step "$name, closed" MainWindow $(at "$close")
}

start "$folder/later" '2026-06-10 12:05:00'
step "Tap to start, the main screen showing the baby's hop at once" WinStreakWindow $(place 270 820)
measure "The swan pond as the baby hops" WinStreakWindow
step "The swan pond, closed" MainWindow $(at WinStreakWindow/Panel/Bottom/CloseButton2)
measure "Town at level 48" MainWindow
shows "The town hall's cats" TownHallWindow MainWindow/Bottom/BottomBar/OwnedCatButton TownHallWindow/Panel/CloseButton
shows "Friends: thirty, and five asking" FriendWindow MainWindow/Bottom/BottomBar/FriendButton FriendWindow/Panel/CloseButton
shows "The town ranking" TownRankWindow MainWindow/Entries/TownRankEntryCell/EntryButton TownRankWindow/Panel/CloseButton
shows "Card Show (slot 1)" LiveOpsEventWindow_4 LiveOpsEventEntry4/EntryButton LiveOpsEventWindow_4/Top/CloseButton
shows "The Otter Clap Party (slot 2)" LiveOpsEventWindow_6 LiveOpsEventEntry6/EntryButton LiveOpsEventWindow_6/Top/CloseButton
step "Summer Pinball's beach board (slot 3)" LiveOpsEventWindow_5 $(at LiveOpsEventEntry5/EntryButton)
measure "Summer Pinball's beach board, resting (slot 3)" LiveOpsEventWindow_5
fire=$(at LiveOpsEventWindow_5/TabPages/GamePanel/GameTab/FireButton)
(for ((shot = 0; shot < 30; shot++)); do xdotool mousemove --window "$window" $fire click 1; sleep 0.45; done) &
measure "Summer Pinball's beach board, a ball fired every 0.45 s" LiveOpsEventWindow_5
wait $!
step "Summer Pinball's beach board, closed" MainWindow $(at LiveOpsEventWindow_5/Top/CloseButton)
step "The level button" PlayArrowCoreWindow $(at MainWindow/Bottom/PlayEntry/PlayButton)
measure "Puzzle at level 49" PlayArrowCoreWindow
figures 250
stop

prepare scripts/window-street.play --data-dir "$folder/later" --clock 2026-12-20T12:00:00Z "$root/scripts/window-street.play"
start "$folder/later" '2026-12-20 12:05:00'
step "Tap to start on 20 December" MainWindow $(place 270 820)
step "Spooky Cat Town's street" LiveOpsEventWindow_7 $(at LiveOpsEventEntry7/EntryButton)
measure "Spooky Cat Town's street, resting" LiveOpsEventWindow_7
echo "Load average: $(cut -d ' ' -f 1-3 /proc/loadavg) on $(nproc) processors"
echo "Photographs: $shots"
stop
