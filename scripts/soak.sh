#!/usr/bin/env bash
# The long trials, which CI has no time for.
#   soak.sh monkey DRIVER SEED INPUTS [SAVE.json]
#                                       random input; the seed also chooses the start (a new save, or one at level
#                                       20, 60, 150 or 400 signed in to a seeded cloud) and the clock (see clocks),
#                                       unless a save is given, such as tests/fuzz/SaveFuzz/every-field.json
#   soak.sh clocks                      the instants that the monkey's clock starts at
#   soak.sh kill DRIVER COUNT           SIGKILL at random moments of play; the save must load and never go back
#   soak.sh kills DRIVER COUNT [SCENARIO...]
#                                       SIGKILL during the actions of scripts/kills.txt, from each start; after each
#                                       restart the save must match a state that the same actions reach unkilled;
#                                       KILL_STARTS="new 20" plays from only those starts
#   soak.sh starts DRIVER               starts from damaged data folders and full disks; each must reach the title or
#                                       the screen that says why it cannot (needs sqlite3)
#   soak.sh damaged DRIVER COUNT        starts from a town whose preferences file is damaged in one page; the game
#                                       must start and keep every key that still reads, the level among them
set -euo pipefail
trial=$1 driver=$2
folder=$(mktemp -d)
trap '[[ -n ${KEEP-} ]] || rm -rf "$folder"' EXIT
drive=("$driver" --data-dir "$folder/data" --clock 2026-06-10T12:00:00Z)

fail() {
    tail -n 20 "$folder/log" >&2
    echo "$1" >&2
    exit 1
}

# start NAME BLOCKS SETUP: boots on a new data folder made by SETUP, where no file may pass BLOCKS, as on a full disk.
start() {
    local name=$1 blocks=$2 data=$folder/data
    rm -rf "$data" && mkdir "$data" && (cd "$data" && eval "$3")
    # Whatever is logged on the way, it is where the start-up ends that counts.
    printf '%s\n' 'expect error e' 'run 40' "expect text FolderText $data" >"$folder/script"
    # The script fails unless the start-up did; the log is written through a pipe, as no file may grow.
    (trap '' XFSZ && ulimit -f "$blocks" && exec "${drive[@]}" --verbose "$folder/script") 2>&1 </dev/null |
        cat >"$folder/log" || true
    if ! grep -q 'FolderText.*that is not so' "$folder/log" && grep -q 'Exception occurred' "$folder/log"; then
        echo "screen: $name: $(grep -m 1 -o 'Exception occurred: .*' "$folder/log")"
    elif grep -q 'All tasks done' "$folder/log"; then
        echo "title: $name"
    else
        fail "Neither the title nor the failure screen: $name"
    fi
}

tables=assets/tables/Gameplay/GameData

# The instants that a monkey starts at, from the tables: the middle and the last half hour of every event's first
# period from June 2026 on; the middle and the last half hour of each carry-over shop after its period; a ranking
# week after its scores close and just before it rolls over; a season pass's last minutes; and a day's turn.
clocks() {
    local at=(-u +%FT%TZ) start end shop
    while IFS=, read -r start end shop; do
        date "${at[@]}" -d @$((($(date -ud "$start" +%s) + $(date -ud "$end" +%s)) / 2))
        date "${at[@]}" -d "$end UTC - 30 minutes"
        [[ -z $shop ]] && continue
        date "${at[@]}" -d @$((($(date -ud "$end" +%s) + $(date -ud "$shop" +%s)) / 2))
        date "${at[@]}" -d "$shop UTC - 30 minutes"
    done < <(awk -F, 'NR > 1 && $4 >= "2026-06" && !seen[$2]++ { print $4 "," $5 "," $6 }' \
        "$tables/LiveOpsData/data_live_ops_event_period.csv")
    awk -F, 'NR > 1 && $3 >= "2026-06" { print $4 "," $5; exit }' "$tables/data_town_rank_period.csv" |
        while IFS=, read -r close end; do
            date "${at[@]}" -d "$close UTC + 10 minutes"
            date "${at[@]}" -d "$end UTC - 2 minutes"
        done
    awk -F, 'NR > 1 && $3 >= "2026-06" { print $4; exit }' "$tables/data_season_period.csv" |
        while read -r end; do date "${at[@]}" -d "$end UTC - 5 minutes"; done
    echo 2026-06-17T23:59:30Z
}

# Each instant once, in the order found.
instants() {
    clocks | awk '!seen[$0]++'
}

# The events that run at an instant, each with tokens to play: {"EventIndex":E,"PeriodIndex":P,"TokenAmount":60}.
running_events() {
    awk -F, -v now="$(date -ud "$1" '+%F %R')" '
        NR == FNR { if (FNR > 1 && $3 > 0) tokens[$1] = 1; next }
        FNR > 1 && $4 <= now && now < ($6 == "" ? $5 : $6) {
            events = events sep "{\"EventIndex\":" $2 ",\"PeriodIndex\":" $1 (tokens[$2] ? ",\"TokenAmount\":60" : "") "}"
            sep = ","
        }
        END { print "[" events "]" }' "$tables/LiveOpsData/data_live_ops_event.csv" \
        "$tables/LiveOpsData/data_live_ops_event_period.csv"
}

# The kill trial's table of scenarios: "scenario NAME LEVEL PATH..." and its lines, each led by "setup:" (once, on the
# start's save, before it boots), "enter:" (at every start, from the town to where the action is), "action:", "check:",
# "cloud:" or "file: NAME", a line of a file that the others may include.
table=$(dirname "$0")/kills.txt
drive_in() { "$driver" --data-dir "$1" --clock 2026-06-10T12:00:00Z "${@:2}"; }
title=('wait window TitleWindow' 'wait not scene Boot')
part() {
    awk -v name="$1" -v part="$2:" '$1 == "scenario" { on = $2 == name } on && $1 == part { sub(/^[^:]*: ?/, ""); print }' "$table"
}
# What a scenario's rewards and their records are: the jq filters of its line, which commas part, over a save.
ledger() {
    awk -v name="$1" '$1 == "scenario" && $2 == name { sub(/^ *scenario +[^ ]+ +[^ ]+ +/, ""); print "[" $0 "]" }' "$table"
}

# base START: a town at that level with every region open, ann signed in and a cloud of friends, requests and a
# ranking's week about her; "new" is a new player, whose level the scenario sets.
base() {
    [[ -d $folder/base-$1 ]] && return
    {
        if [[ $1 == new ]]; then
            printf '%s\n' "${title[@]}" 'restart' 'set save _progress._completedTutorialIndices [1]'
        else
            printf '%s\n' "play $1" 'restart'
        fi
        printf '%s\n' 'set save _town._unlockedRegionIndices [0,1,2,3,4,5,6,7,8]' 'set save _profile._nickname "Ann"' \
            "${title[@]}" 'cloud account ann' 'account sign-in ann' 'wait account-result Success' 'play 1' \
            'wait document publicProfiles/@ann' 'cloud samples 12 --befriend ann --friends 3 --requests 3' 'skip 1'
    } >"$folder/script"
    drive_in "$folder/base-$1" "$folder/script" >/dev/null 2>"$folder/log" || fail "The start $1 was not built."
}

# boot PART...: a script that starts the game, goes to the town and on through the scenario's parts; the files that
# the scenario's lines include are written beside it.
boot() {
    part "$scenario" file | while read -r name line; do echo "$line" >>"$folder/$name.next"; done
    local made
    for made in "$folder"/*.next; do [[ -e $made ]] && mv "$made" "${made%.next}"; done
    printf '%s\n' "${title[@]}" 'tap 270 300' 'play 1'
    local each
    for each in "$@"; do part "$scenario" "$each"; done
}
# acts COUNT: the scenario's action so many times, each followed by a flush and the ledger as flushed.
acts() {
    local round
    for ((round = 0; round < $1; round++)); do part "$scenario" action && printf '%s\n' 'skip 1' && reading; done
}
# reading: the save as stored, and the document of the cloud that the scenario's "cloud: PATH FILTER" names.
reading() {
    echo 'dump save'
    part "$scenario" cloud | cut -d ' ' -f 1 | sed 's/^/cloud show /'
}
# states: the ledger of each reading, one a line: the save's paths, then what the filter makes of the document.
states() {
    local cloud=$(part "$scenario" cloud | cut -s -d ' ' -f 2-) line
    local step=$((${#cloud} ? 2 : 1))
    # A line that a kill cut short has no end.
    while IFS= read -r line; do printf '%s\n' "$line"; done | grep '^{' | jq -nc "[inputs] as \$all | range(0; (\$all | length) - $step + 1; $step) as \$i |
        (\$all[\$i] | $(ledger "$scenario"))${cloud:+ + [\$all[\$i + 1] | $cloud]}"
}

# kills SCENARIO START COUNT: kills so often during the scenario's actions, from that start.
kills() {
    local scenario=$1 start=$2 count=$3 reference=$folder/reference states=12 kill=0 at since flushed check last
    local level=$(awk -v name="$1" '$1 == "scenario" && $2 == name { print $3 }' "$table")
    base "$start"
    rm -rf "$folder/start" && cp -r "$folder/base-$start" "$folder/start"
    { part "$scenario" setup; [[ $start != new ]] || echo "set save _progress._level $level"; boot; echo 'skip 1'; } >"$folder/script"
    drive_in "$folder/start" "$folder/script" >/dev/null 2>"$folder/log" || fail "$scenario from $start: the setup failed."
    # What the actions reach unkilled, and how long the start and each action take.
    rm -rf "$folder/data" && cp -r "$folder/start" "$folder/data"
    { boot enter; reading; acts "$states"; } >"$folder/script"
    local since=${EPOCHREALTIME/./}
    stdbuf -oL "${drive[@]}" "$folder/script" 2>"$folder/log" |
        while read -r line; do echo "${EPOCHREALTIME/./} $line"; done >"$folder/timed" ||
        fail "$scenario from $start: the actions failed."
    cut -d ' ' -f 2- "$folder/timed" | states >"$reference"
    # In microseconds.
    local entry=$(($(head -n 1 "$folder/timed" | cut -d ' ' -f 1) - since))
    local action=$((($(tail -n 1 "$folder/timed" | cut -d ' ' -f 1) - since - entry) / states))
    [[ -z ${KEEP-} ]] || echo "$scenario from $start: entry $entry µs, action $action µs, $(sort -u "$reference" | wc -l) states" >&2
    (($(sort -u "$reference" | wc -l) > 1)) || fail "$scenario from $start: the action changes nothing in its ledger."
    rm -rf "$folder/data" && cp -r "$folder/start" "$folder/data"
    at=0 early=0 ahead=0 asked=0
    for ((kill = 1; kill <= count; kill++)); do
        # Killed at any moment, in microseconds: a quarter of the kills in the start and the entry, the others in the next
        # three actions.
        local delay=$((1000 + entry * (RANDOM % 4 ? 1000 : RANDOM % 1000) / 1000 + 3 * action * (RANDOM % 4 ? RANDOM % 1000 : 0) / 1000))
        { boot enter; acts $((states - at)); } >"$folder/script"
        timeout --foreground -s KILL "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))" stdbuf -oL "${drive[@]}" "$folder/script" 2>"$folder/log" | states >"$folder/flushed" || true
        ! grep -q '^quiltmoor-drive:' "$folder/log" || fail "$scenario from $start, kill $kill: failed by itself."
        # The last ledger printed was flushed; before any, the one that the round started from.
        flushed=$( (sed -n "$((at + 1))p" "$reference" && cat "$folder/flushed") | tail -n 1)
        [[ -s $folder/flushed ]] || ((early += 1))
        # Asked which town to keep, both being this device's, the player keeps the device's.
        printf '%s\n' 'dump windows' 'tap LocalCell/SelectButton' 'wait not window SaveResolveWindow' >"$folder/resolve"
        printf '%s\n' 'run 0.2' 'include resolve if window SaveResolveWindow' >"$folder/starting"
        { echo 'include starting until window TitleWindow'; boot check; reading; } >"$folder/script"
        "${drive[@]}" "$folder/script" 2>"$folder/log" | tee "$folder/read" | states >"$folder/checked" ||
            fail "$scenario from $start: the save did not survive kill $kill."
        ! grep -q SaveResolveWindow "$folder/read" || ((asked += 1))
        check=$(tail -n 1 "$folder/checked")
        last=$(grep -nxF -- "$check" "$reference" | tail -n 1 | cut -d: -f1 || true)
        [[ -n $last ]] || fail "$scenario from $start, kill $kill: a reward lost or granted twice: $check after $flushed"
        local first=$(grep -nxF -- "$flushed" "$reference" | head -n 1 | cut -d: -f1 || true)
        [[ -n $first ]] || fail "$scenario from $start, kill $kill: went where the actions do not go: $flushed"
        ((last >= first)) || fail "$scenario from $start, kill $kill: older than its last flush: $check before $flushed"
        ((last == first)) || ((ahead += 1))
        at=$((last - 1))
        # Near the end of what was measured, or where the actions change nothing more, the town starts over.
        if ((at > states - 3)) || [[ $check == "$(tail -n 1 "$reference")" ]]; then rm -rf "$folder/data" && cp -r "$folder/start" "$folder/data" && at=0; fi
    done
}

monkey_script() {
    if [[ -n $save ]]; then
        echo "load save $save"
    elif [[ $start != new ]]; then
        echo "include $PWD/tests/play/monkey/starts/level-$start.inc"
        echo "set save _liveOps._liveOpsEvents $(running_events "$clock")"
        echo "include $PWD/tests/play/monkey/starts/signed-in.inc"
    fi
    for ((made = 0; made < inputs; made += 250)); do printf '%s\n' 'monkey 250' 'play 1'; done
}

case $trial in
monkey)
    seed=$3 inputs=$4 save=${5:+$(realpath "$5")}
    mapfile -t clocks < <(instants)
    starts=(new 20 60 150 400)
    start=${starts[seed % 5]} clock=${clocks[seed / 5 % ${#clocks[@]}]}
    monkey_script | "$driver" --data-dir "$folder/data" --clock "$clock" --seed "$seed" - 2>"$folder/log" ||
        fail "Seed $seed failed."
    echo "Seed $seed: $inputs inputs from ${save:-the start $start} at $clock, no fault."
    echo "Windows shown: $(sed -n "s/.*\[UIManager\] Pushed '\([^']*\)'.*/\1/p" "$folder/log" | sort -u | xargs)"
    ;;
clocks)
    instants
    ;;
kill)
    flushed=0
    for ((round = 1; round <= $3; round++)); do
        # Sending the game to the background flushes, so each level that it prints has reached the disk.
        for ((level = flushed + 1; level <= flushed + 40; level++)); do
            printf '%s\n' "play $level" 'skip 1' 'dump save _progress._level'
        done >"$folder/script"
        timeout --foreground -s KILL "0.$((RANDOM % 80 + 10))" "${drive[@]}" --seed "$round" "$folder/script" \
            >"$folder/levels" 2>"$folder/log" && fail "Round $round ended before it was killed."
        ! grep -q '^quiltmoor-drive:' "$folder/log" || fail "Round $round failed by itself."
        flushed=$( (echo "$flushed" && cat "$folder/levels") | tail -n 1)
        printf '%s\n' 'wait TitleWindow' 'skip 1' "expect save _progress._level >= $flushed" |
            "${drive[@]}" - 2>"$folder/log" || fail "The save did not survive kill $round."
    done
    echo "$3 kills, up to level $flushed: every save loaded and none was older than its last flush."
    ;;
kills)
    RANDOM=$3
    names=("${@:4}")
    ((${#names[@]})) || mapfile -t names < <(awk '$1 == "scenario" { print $2 }' "$table")
    runs=()
    for name in "${names[@]}"; do
        level=$(awk -v name="$name" '$1 == "scenario" && $2 == name { print $3 }' "$table")
        [[ -n $level ]] || fail "No scenario $name in $table."
        for start in ${KILL_STARTS:-new 20 60 150 400}; do [[ $start == new ]] || ((start >= level)) && runs+=("$name $start"); done
    done
    trial=$SECONDS
    for ((run = 0; run < ${#runs[@]}; run++)); do
        share=$(($3 / ${#runs[@]} + (run < $3 % ${#runs[@]})))
        ((share > 0)) || continue
        since=$SECONDS
        kills ${runs[run]} "$share"
        echo "${runs[run]/ / from }: $share kills in $((SECONDS - since)) s, $early before an action was flushed, $ahead after one that had not printed, $asked asked which town to keep"
    done
    echo "$3 kills in $((SECONDS - trial)) s: every save loaded at a state that the actions reach unkilled, none older than its last flush."
    ;;
starts)
    start 'the store is a folder' unlimited 'mkdir preferences.db'
    for shape in '(a, b, c)' '(key)' '(key TEXT, value, extra NOT NULL)' '(value, key)' '(key TEXT PRIMARY KEY, value, note)'; do
        start "the store's table is $shape" unlimited "sqlite3 preferences.db 'CREATE TABLE preferences $shape'"
    done
    start "the store's table is a view" unlimited \
        "sqlite3 preferences.db 'CREATE VIEW preferences AS SELECT 1 AS key, 2 AS value'"
    for bytes in 0 1 100 4096 5000; do
        start "the store is $bytes random bytes" unlimited "head -c $bytes /dev/urandom >preferences.db"
    done
    start 'the cloud is a folder' unlimited 'mkdir cloud.db'
    start 'the cloud is random bytes' unlimited 'head -c 9000 /dev/urandom >cloud.db'
    start "the device's folder is a file" unlimited 'touch device'
    start "the analytics' folder is a file" unlimited 'touch Analytics'
    for blocks in 0 1 2 4 8 16 32 64 128 256 512 1024; do start "the disk is full at $blocks blocks" "$blocks" :; done
    ;;
damaged)
    base=$folder/base level=12
    "$driver" --data-dir "$base" --clock 2026-06-10T12:00:00Z - <<<"play $level" 2>"$folder/log" ||
        fail "The town was not built."
    readable=0 asides=0
    for ((round = 1; round <= $3; round++)); do
        rm -rf "$folder/data" && cp -r "$base" "$folder/data"
        what=$(scripts/damage.py break "$folder/data/preferences.db" "$round")
        scripts/damage.py readable "$folder/data/preferences.db" "$base/preferences.db" >"$folder/readable"
        # A damaged save is told of as an error at each start until it is written again.
        checks=('allow error [Preferences] The store is damaged' 'allow error [SaveData]' 'wait TitleWindow' 'run 1')
        ! grep -qx 'Quiltmoor_SaveData kept' "$folder/readable" || checks+=("expect save _progress._level == $level")
        printf '%s\n' "${checks[@]}" | "${drive[@]}" - 2>"$folder/log" || fail "Round $round ($what) did not start."
        carried=$(sed -n 's/.*set aside as .*; all its \([0-9]*\) keys were read.*/\1/p
                         s/.*set aside as .*; \([0-9]*\) keys could still be read.*/\1/p' "$folder/log")
        if [[ -n $carried ]]; then
            ((asides += 1))
            ((carried >= $(wc -l <"$folder/readable"))) ||
                fail "Round $round ($what): $carried keys carried over of $(wc -l <"$folder/readable") that read."
        fi
        printf '%s\n' "${checks[@]}" | "${drive[@]}" - 2>"$folder/log" || fail "Round $round ($what) did not start again."
        ((readable += $(wc -l <"$folder/readable")))
        echo "Round $round: $what; $(wc -l <"$folder/readable") keys read, ${carried:-none} carried over."
    done
    echo "$3 damaged starts, $asides of them set the file aside: each started twice, and kept all $readable keys that read."
    ;;
*)
    sed -n '2,14s/^# //p' "$0" >&2
    exit 2
    ;;
esac
