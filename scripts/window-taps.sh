#!/usr/bin/env bash
# Plays a level in the real game's window, on a virtual display and in real time, with a quick finger: from the first
# frame in which the board hears a finger, a tap every SECONDS at each point in turn, and says from the game's debug log
# what each tap did (launched an arrow, bumped one, taken by the board cat, under a window) and which heart went.
# Points are X,Y in window pixels from the top left; "order" stands for the arrows in view in an order that clears
# them, where the game says their heads are drawn as the board starts to hear fingers (first the free one nearest the
# middle, where it is drawn in that frame, then the others where they will be once the camera rests), and "order:N"
# for the first N; "wait:SECONDS" for a pause of that long instead of a tap, "every:SECONDS" for
# another pace from there on; "until:TEXT" for a pause until the game's log holds TEXT (a window's name, say), at most
# 30 s; "key:NAME" for a key such as Escape; "blocked" and
# "blocked:N" for the arrows in view whose way is blocked; "play" for the town's play button (with --town); "arrow:N" for the head of arrow N, if in view; "pairs:N" for
# N free arrows in view each followed by an arrow that only it holds back; "since:TEXT" for a pause until a line of the
# log after the last tap holds TEXT, at most 30 s; "probe:X,Y:TEXT" for a tap at X,Y, again at the pace until a line of
# the log after the first of them holds TEXT, at most six taps, as a player taps on until the screen answers; "stop"
# to stop the game where it is (SIGSTOP) and "cont:SECONDS" to let it go on that long after the last tap began.
#   scripts/window-taps.sh [--size WxH] [--every SECONDS] [--language CODE] [--shots FOLDER] [--after SECONDS]
#                          [--keep] [--burst COUNT] [--hurried] [--held] [--town] [--press SECONDS]
#                          [--pin CORES] [--film FOLDER] (LEVEL | --save FILE) [POINT...]
# --burst taps the town's play button that many times, SECONDS apart, as a hurried finger does, and then needs no
# point; --hurried starts it, or the town's points, SECONDS after the tap that closes the last card, as one rhythm with
# it; --held aims at the arrows as the look at the whole board of a hard level shows them while it holds (tap then,
# with --after 1.3 or so); --town stays in the town, with the cards that it opens with closed, and taps the points there
# (X,Y, waits, keys and log lines only) from the moment those cards are gone. Each line of the game's log starts with the seconds since the game started.
# --save makes the save with that play script of the driver's (named from where the script is run, and ending with the
# game in the town) instead of playing on to LEVEL, as for a player signed in with friends on the local cloud, which the
# game finds in the same data folder.
# --press holds each tap's button down that long, as a finger rests on the glass, where a tap is otherwise a click;
# --after waits that long past the first frame before the first tap; --shots photographs the window after each tap;
# --keep keeps the window open 4 s more after the last tap; --pin CORES runs the game on those processors (taskset);
# --film FOLDER photographs the window every 0.05 s into FOLDER, each shot named by the moment it began on the log's
# clock, and FOLDER/ends says when each was done (in microseconds): the picture was taken in between.
# The game's whole log is left in FOLDER/log with --shots.
# The report first lists each tap and key as it was sent, on the log's clock and with its time after the last card or
# mode that went, among what the stack, the town and the board said; the game's own line for a press may come some
# hundredths later, or more under load, and its time is the one that counts.
# Needs a release build and: apt-get install xvfb openbox xdotool imagemagick
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/virtual-display.sh"
size=720x1280 every=0.5 language=en shots= after=0 keep= burst=1 held= town= hurried= press_for= save_script= pin= film=
while [[ ${1-} == --* ]]; do
    case $1 in
    --size) size=$2 ;;
    --every) every=$2 ;;
    --language) language=$2 ;;
    --shots) shots=$2 ;;
    --after) after=$2 ;;
    --keep) keep=yes; shift; continue ;;
    --held) held=yes; shift; continue ;;
    --town) town=yes; shift; continue ;;
    --hurried) hurried=yes; shift; continue ;;
    --burst) burst=$2 ;;
    --press) press_for=$2 ;;
    --pin) pin=$2 ;;
    --film) film=$2 ;;
    --save) save_script=$(realpath "$2") ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift 2
done
if [[ -n $save_script ]]; then
    making="include $save_script"
else
    level=${1:?LEVEL [POINT...]}
    shift
    making="play $level"
fi
game=$root/build/release/quiltmoor
drive=$root/build/release/quiltmoor-drive
width=${size%x*} height=${size#*x}
for tool in Xvfb openbox xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: apt-get install xvfb openbox xdotool" >&2; exit 2; }
done

folder=$(mktemp -d)
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; rm -rf "$folder"' EXIT

# A save at that level, and where the town's play button lies as the game next opens at that size. The game opens on
# the title as the driver's restart does, so the buttons are where the driver finds them: first whatever cards the
# town opens with, whose close buttons are tapped, then the play button.
opening() {
    "$drive" --data-dir "$folder/save" --size "$size" --language "$language" - >"$folder/buttons" 2>"$folder/drive.log" ||
        { tail -n 5 "$folder/drive.log" >&2; exit 1; }
}
# at PATH-END: where the first button whose path ends so lies, in window pixels, or nothing; the main screen's own
# close buttons are no card's.
at() {
    local skip=
    [[ $1 != CloseButton ]] || skip=/MainWindow/
    button_at "$folder/buttons" "$height" "$1" "$skip" || true
}
start="restart
wait window TitleWindow
wait not scene Boot
tap $((width / 2)) 300
run 5"
opening <<<"$making
$start
dump buttons"
# Up to three cards, each closed in turn.
close=() closing=
for ((card = 0; card < 3; ++card)); do
    found=$(at CloseButton)
    [[ -n $found ]] || break
    read -r close_x close_y _ <<<"$found"
    close+=("$close_x,$close_y")
    closing+="tap $close_x $((height - close_y))
run 3
"
    opening <<<"$start
${closing}dump buttons"
done
play=$(at PlayEntry/PlayButton)
[[ -n $play || -n $town ]] || { echo "the town shows no play button" >&2; exit 1; }
read -r play_x play_y _ <<<"${play:-0 0}"

start_virtual_display 1600x1600
sleep 1

stamp='import sys, time
start = time.monotonic()
open(sys.argv[1], "w").write(f"{time.time():.6f}\n")
for line in sys.stdin:
    print(f"{time.monotonic() - start:8.3f} {line}", end="", flush=True)'
ALSOFT_DRIVERS=null ${pin:+taskset -c "$pin"} "$game" --log debug --size "$size" --language "$language" --data-dir "$folder/save" \
    > >(python3 -u -c "$stamp" "$folder/start" >"$folder/log") 2>&1 &
game_pid=$!
pids+=("$game_pid")
window=
until [[ -n $window ]]; do
    sleep 1
    window=$(xdotool search --pid "$game_pid" 2>/dev/null | tail -n 1) || true
done
# Each press is written down on the log's clock as it is sent.
sent() { echo "$EPOCHREALTIME $1" >>"$folder/sent"; }
# The log's length at the last tap, for "since:" and "probe:", and when it began.
tapped_at=0 began=0
# micro SECONDS: in microseconds.
micro() {
    local whole=${1%.*} fraction=
    [[ $1 != *.* ]] || fraction=${1#*.}
    fraction=${fraction}000000
    echo $((10#${whole:-0} * 1000000 + 10#${fraction:0:6}))
}
# rest SECONDS: until that long after the last tap or key began, so that sending one takes nothing from the pace.
rest() {
    local left=$(($(micro "$1") - (${EPOCHREALTIME/./} - began)))
    ((left <= 0)) || sleep "$((left / 1000000)).$(printf %06d $((left % 1000000)))"
}
tap() {
    began=${EPOCHREALTIME/./}
    sent "tap ($1, $2)"
    tapped_at=$(wc -l <"$folder/log")
    if [[ -n $press_for ]]; then
        xdotool mousemove --window "$window" "$1" "$2" mousedown 1 sleep "$press_for" mouseup 1
    else
        xdotool mousemove --window "$window" "$1" "$2" click 1
    fi
}
shot() { [[ -z $shots ]] || import -window "$window" "$shots/$1.png"; }
[[ -z $shots ]] || mkdir -p "$shots"
# With --film, the window is photographed every 0.05 s from here on, each shot named by its moment on the log's clock.
if [[ -n $film ]]; then
    mkdir -p "$film"
    log_start=$(micro "$(<"$folder/start")")
    # A photograph takes longer than 0.05 s, so each goes on beside the next.
    while :; do
        moment=$((${EPOCHREALTIME/./} - log_start))
        name=$(printf '%04d.%06d' $((moment / 1000000)) $((moment % 1000000)))
        { import -window "$window" "$film/$name.png" 2>/dev/null; echo "$name $((${EPOCHREALTIME/./} - log_start))" >>"$film/ends"; } &
        sleep 0.05
    done &
    pids+=($!)
fi

# logged TEXT: until the game's log holds TEXT, at most 60 s, as a slow machine takes its time to open the title.
logged() {
    for ((wait = 0; wait < 6000; ++wait)); do
        grep -qF -- "$1" "$folder/log" && return
        sleep 0.01
    done
}
logged "Pushed 'TitleWindow'"
sleep 2
tap $((width / 2)) $((height - 300)) # Tap to start
logged "Pushed 'MainWindow'"
sleep 4
for ((card = 0; card < ${#close[@]}; ++card)); do
    point=${close[card]}
    tap "${point%,*}" "${point#*,}"
    if [[ -n $hurried ]] && ((card == ${#close[@]} - 1)); then sleep "$every"; else sleep 3; fi
done
[[ -n $hurried ]] || shot town
hears='The board hears a finger'
for ((press = 1; press <= burst && !${#town}; ++press)); do
    tap "$play_x" "$play_y"
    ((press == burst)) || rest "$every"
done
for ((wait = 0; wait < 3000 && !${#town}; ++wait)); do
    grep -q "$hears" "$folder/log" && break
    sleep 0.01
done
[[ -n $town ]] || grep -q "$hears" "$folder/log" ||
    { echo "the board never heard a finger" >&2; tail -n 20 "$folder/log" >&2; exit 1; }
heard=$(date +%s.%N)

# The points, with "order" read from the line that says the board hears a finger.
points=() seen= peak=
if [[ -n $held ]]; then
    peak=$(grep -o 'pulls back from size [0-9.]* to [0-9.]*' "$folder/log" | head -n 1 | awk '{print $NF}')
    [[ -n $peak ]] || { echo "the level plays no look at the whole board" >&2; exit 1; }
fi
for point in "$@"; do
    if [[ -z $town && ($point == order* || $point == blocked* || $point == arrow:* || $point == pairs:*) ]]; then
        kind=${point%%:*}
        count=${point#"$kind"}
        count=${count#:}
        while read -r x y; do points+=("$x,$y"); done < <(grep -o "$hears.*" "$folder/log" | head -n 1 |
            python3 -c '
import re, sys
line = sys.stdin.read()
order, blocked = line.split("; blocked:")
number = r"(-?[\d.]+)"
pattern = rf" (\d+) \({number}, {number}\)>\({number}, {number}\)"
found = re.findall(pattern, blocked if sys.argv[3] == "blocked" else order)
held = {arrow[0] for arrow in re.findall(pattern, blocked)}
if sys.argv[3] == "arrow":
    found = [arrow for arrow in re.findall(pattern, line) if arrow[0] == sys.argv[2]][:1]
    sys.argv[2] = ""
if sys.argv[3] == "pairs":
    heads = {arrow[0]: arrow for arrow in re.findall(pattern, order)}
    # Both heads where the resting view shows them well inside the window, or the held one would be tapped alone.
    inside = lambda arrow: 24 <= float(arrow[3]) < int(sys.argv[5]) - 24 and 24 <= float(arrow[4]) < int(sys.argv[1]) - 24
    pairs, used = [], set()
    for arrow in re.findall(pattern + r"<([\d,]*)", blocked):
        holder = arrow[5]
        if "," in holder or holder in held or holder in used or holder not in heads:
            continue
        if not inside(heads[holder]) or not inside(arrow):
            continue
        used.add(holder)
        pairs += [heads[holder], arrow[:5]]
    found = pairs[: 2 * int(sys.argv[2])]
    sys.argv[2] = ""
    sys.argv[4] = "yes"
if sys.argv[6]:
    # The look holds the view wider about its middle: a point of the resting view lies that much nearer the middle.
    middle = re.search(rf"middle at \({number}, {number}\) showing size {number}", line)
    peak = float(sys.argv[6])
    mx, my, rest = (float(value) for value in middle.groups())
    found = [(arrow, x, y, str(mx + (float(rx) - mx) * rest / peak), str(my + (float(ry) - my) * rest / peak))
             for arrow, x, y, rx, ry in found]
    sys.argv[4] = "yes"
if sys.argv[3] == "order" and not sys.argv[4]:
    # While the camera moves, a point stays put the nearer it is to the middle of the view: the first tap goes to the
    # free arrow nearest it, which the order may take first.
    middle = (int(sys.argv[5]) / 2, int(sys.argv[1]) / 2)
    free = [arrow for arrow in found if arrow[0] not in held]
    if free:
        first = min(free, key=lambda arrow: (float(arrow[1]) - middle[0]) ** 2 + (float(arrow[2]) - middle[1]) ** 2)
        found.remove(first)
        found.insert(0, first)
# The first tap meets the board as drawn then; the camera rests by the next. A head in view as the board starts to
# hear fingers may lie outside the window once the camera rests, where no finger reaches it: it is left out.
points = []
for index, (arrow, x, y, rest_x, rest_y) in enumerate(found):
    x, y = (x, y) if index == 0 and not sys.argv[4] else (rest_x, rest_y)
    x, y = round(float(x)), int(sys.argv[1]) - round(float(y))
    if 0 <= x < int(sys.argv[5]) and 0 <= y < int(sys.argv[1]):
        points.append((x, y))
    else:
        print(f"arrow {arrow}: its head rests at ({x}, {y}), outside the window, and is left out", file=sys.stderr)
for x, y in points[: int(sys.argv[2]) if sys.argv[2] else None]:
    print(x, y)' "$height" "$count" "$kind" "$seen" "$width" "$peak")
        seen=yes
    elif [[ $point == play ]]; then
        points+=("$play_x,$play_y")
    else
        points+=("$point")
        seen=yes
    fi
done
((${#points[@]} || burst > 1)) || { echo "no points to tap" >&2; exit 1; }
# The wait counts from the frame that heard a finger, whatever finding the points took.
sleep "$(python3 -c "import sys; print(max(0, $after - ($(date +%s.%N) - $heard)))")"

taps=0 photos=()
for point in "${points[@]+"${points[@]}"}"; do
    [[ $point != wait:* ]] || { sleep "${point#wait:}"; continue; }
    [[ $point != every:* ]] || { every=${point#every:}; continue; }
    if [[ $point == until:* ]]; then
        for ((wait = 0; wait < 3000; ++wait)); do
            grep -qF -- "${point#until:}" "$folder/log" && break
            sleep 0.01
        done
        continue
    fi
    if [[ $point == since:* ]]; then
        for ((wait = 0; wait < 3000; ++wait)); do
            tail -n +$((tapped_at + 1)) "$folder/log" | grep -qF -- "${point#since:}" && break
            sleep 0.01
        done
        continue
    fi
    if [[ $point == probe:* ]]; then
        at=${point#probe:} answer=${point#probe:*,*:}
        at=${at%%:*}
        tap "${at%,*}" "${at#*,}"
        from=$tapped_at probes=1 last=$began
        until tail -n +$((from + 1)) "$folder/log" | grep -qF -- "$answer"; do
            sleep 0.01
            late=$((${EPOCHREALTIME/./} - last))
            ((late >= $(micro "$every"))) || continue
            ((probes < 6)) || { ((late < 2 * $(micro "$every"))) && continue || break; }
            tap "${at%,*}" "${at#*,}"
            probes=$((probes + 1)) last=$began
        done
        continue
    fi
    # The game stopped here and let go after that long, as a frame of that length does; the taps meanwhile wait in the
    # display server, stamped with their own moments.
    [[ $point != stop ]] || { kill -STOP "$game_pid"; continue; }
    [[ $point != cont:* ]] || { rest "${point#cont:}"; kill -CONT "$game_pid"; continue; }
    if [[ $point == key:* ]]; then
        began=${EPOCHREALTIME/./}
        sent "key ${point#key:}"
        xdotool key --window "$window" "${point#key:}"
        rest "$every"
        continue
    fi
    tap "${point%,*}" "${point#*,}"
    taps=$((taps + 1))
    # Photographing takes longer than a tap, so it goes on beside the taps and leaves their rhythm alone.
    shot "$(printf 'tap%02d' "$taps")" &
    photos+=($!)
    rest "$every"
done
sleep 3
[[ -z $keep ]] || sleep 4
# A photograph that has already ended may have been forgotten by the shell among the many short commands since.
for photo in "${photos[@]+"${photos[@]}"}"; do wait "$photo" 2>/dev/null || true; done
shot end

# What each tap did, in the game's words, from the first frame that heard a finger on.
touch "$folder/sent"
python3 - "$folder/log" "$height" "$hears" "$folder/sent" "$town" <<'EOF'
import re, sys
log, height, hears = open(sys.argv[1], encoding="utf-8", errors="replace").read().splitlines(), int(sys.argv[2]), sys.argv[3]
# The presses sent, each where it falls among the log's lines, and with its time after the last card or mode that went.
start = float(open(sys.argv[4].replace("sent", "start")).read())
sent = [f"{float(line.split()[0]) - start:8.3f} {line.split(' ', 1)[1]}" for line in open(sys.argv[4]).read().splitlines()]
gone = None
merged = sorted([(float(line[:8]), 1, line) for line in log if re.match(r" *[\d.]+ ", line)] +
                [(float(line[:8]), 0, line) for line in sent], key=lambda entry: entry[:2])
for stamp, is_log, line in merged:
    if is_log and "has gone: what it uncovers" in line:
        gone = stamp
    if not is_log:
        after = f", {stamp - gone:.3f} s after the last hide" if gone is not None else ""
        print(f"  {line[:8]} >>> sent {line[9:]}{after}")
    elif any(word in line for word in ("[UIManager]", "[TownPointerInputSystem]", "[ArrowInputController]",
                                       "[ArrowGameController]", "ReviveWindow", "[PlayArrowCoreWindow]",
                                       "[Input] Finger", "[Press]", "Pushed '", "asked for by")):
        print(f"  {line[:8]} {line.split('] ', 1)[-1] if '] ' in line else line[9:]}"[:200])
print("----")
if sys.argv[5]:
    sys.exit()
# From the first press that the puzzle heard, which a hurried finger may give before the board hears one.
start = next(i for i, line in enumerate(log) if hears in line or "[ArrowInputController]" in line)
drawing = earlier = 0
looks = taps = launches = bumps = hearts = cat = drags = dropped = empty = 0
wanted = ("[ArrowInputController]", "[ArrowGameController]", "[ArrowCameraController]", "ReviveWindow", "[PlayArrowCoreWindow]",
          "has gone: what it uncovers", "came during a hold", "[Press]", "[TownPointerInputSystem]", "Pushed '")
for line in log[start:]:
    if not any(word in line for word in wanted) or hears in line:
        continue
    text = re.sub(r"\((-?[\d.]+), (-?[\d.]+)\)", lambda m: f"({float(m[1]):.0f}, {height - float(m[2]):.0f})", line)
    print(f"  {text[:8]} {text.split('] ', 1)[-1]}" if "] " in text else text)
    if "arrows are still drawing in" in line: drawing += 1
    if "as the frame before showed the board" in line: earlier += 1
    if "Tap at" in line and "no arrow" not in line: taps += 1
    if "look at the whole board ends" in line: looks += 1
    if "launches arrow" in line: launches += 1
    if "blocked by" in line: bumps += 1
    if "a heart goes" in line: hearts += 1
    if "board cat" in line and "Press" in line: cat += 1
    if "was a drag" in line: drags += 1
    if any(why in line for why in ("under a window", "takes no finger", "came during a hold")): dropped += 1
    if "found no arrow" in line: empty += 1
print(f"Taps on arrows {taps}: {launches - bumps} launched free, {bumps} bumped; hearts lost {hearts}; "
      f"taken by the board cat {cat}; drags {drags}; under a window or while the board took none {dropped}; "
      f"on no arrow {empty}; looks ended {looks}; presses while arrows drew in {drawing}; "
      f"put on the board as the frame before showed it {earlier}")
EOF
[[ -z $shots ]] || cp "$folder/log" "$shots/log"
[[ -z $shots ]] || cp "$folder/sent" "$shots/sent"
