#!/usr/bin/env bash
# The long trials, which CI has no time for.
#   soak.sh monkey DRIVER SEED INPUTS [SAVE.json]
#                                       random input; the seed also chooses the start (a new save, or one at level
#                                       20, 60, 150 or 400 signed in to a seeded cloud) and the clock (see clocks),
#                                       unless a save is given, such as tests/fuzz/SaveFuzz/every-field.json;
#                                       SIZE=540x1260 plays on a screen of that size (9:21) instead of 540x960
#   soak.sh clocks                      the instants that the monkey's clock starts at
#   soak.sh long-seeds FROM             twenty seeds from FROM on whose clocks go through every instant of clocks, from
#                                       the starts at level 60, 150 and 400: the seeds of the long runs
#   soak.sh kill DRIVER COUNT           SIGKILL at random moments of play; the save must load and never go back
#   soak.sh kills DRIVER COUNT [SCENARIO...]
#                                       SIGKILL during the actions of scripts/kills.txt, from each start; after each
#                                       restart the save must match a state that the same actions reach unkilled, and
#                                       none before the last that was flushed or that the screen showed;
#                                       KILL_STARTS="new 20" plays from only those starts
#   soak.sh starts DRIVER               starts from damaged data folders and full disks; each must reach the title or
#                                       the screen that says why it cannot (needs sqlite3)
#   soak.sh damaged DRIVER COUNT        starts from a town whose preferences file is damaged in one page, or whose
#                                       save's text is cut short, holds a NUL or lacks a domain; the game must start
#                                       and keep every key that still reads, the level wherever it is whole, and
#                                       three sessions played on from there must each reach the next start;
#                                       INDEX_BITS=30 flips that many bits in the key index instead
#   soak.sh year DRIVER [DAYS]          a year of play in one run, a day at a time, claiming what each period gives:
#                                       ranking weeks, pass seasons, win streaks, and every event period of the three
#                                       slots, played with what the year gives, its milestones and missions claimed
#                                       once, its carry-over shop and what it left; the heap and resident memory of
#                                       the last day must be within 10% of day 7's; STATES=FOLDER keeps there the state
#                                       that each day opens in
#   soak.sh year DRIVER DAYS FROM TO    only the days FROM to TO of those DAYS, day 0 being the start (the town set up
#                                       and played to level 400), each other day opening in the state that a whole run
#                                       kept in STATES; the claims are checked after the days before as that run played
#                                       them, and the heap is not; a state that is not whole, or was kept from other
#                                       sources than these (the commit and the changes from it), is refused
set -euo pipefail
trial=$1 driver=${2-}
# The project's folder, by which every file of its own is named, so that the trials run from any working folder.
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$(mktemp -d)
trap '[[ -n ${KEEP-} ]] || rm -rf "$folder"' EXIT
# The clock of every trial but the monkey's and the year's.
now=2026-06-10T12:00:00Z
drive=("$driver" --data-dir "$folder/data" --clock "$now")

fail() {
    tail -n 20 "$folder/log" >&2
    echo "$1" >&2
    exit 1
}

# A notice that holds the start-up until it is answered, as that of a store or a save read only in part, is answered as
# a player would.
printf '%s\n' 'wait tappable ConfirmButton' 'tap ConfirmButton' 'wait not window ConfirmWindow' >"$folder/answer"

# start NAME BLOCKS SETUP: boots on a new data folder made by SETUP, where no file may pass BLOCKS, as on a full disk.
start() {
    local name=$1 blocks=$2 data=$folder/data
    rm -rf "$data" && mkdir "$data" && (cd "$data" && eval "$3")
    # Whatever is logged on the way, it is where the start-up ends that counts.
    printf '%s\n' 'include answer' 'run 20' >"$folder/answered"
    printf '%s\n' 'expect error e' 'run 40' 'include answered if window ConfirmWindow' "expect text FolderText $data" \
        >"$folder/script"
    # The script fails unless the start-up did; the log is written through a pipe, as no file may grow.
    (trap '' XFSZ && ulimit -f "$blocks" && exec "${drive[@]}" --verbose "$folder/script") 2>&1 </dev/null |
        cat >"$folder/log" || true
    if ! grep -q 'FolderText.*that is not so' "$folder/log" && grep -q 'Exception occurred' "$folder/log"; then
        echo "screen: $name: $(grep -m 1 -o 'Exception occurred: .*' "$folder/log")"
    elif grep -q 'All tasks done' "$folder/log"; then
        echo "title: $name$(! grep -q "Pushed 'ConfirmWindow'" "$folder/log" || echo ', after its notice')"
    else
        fail "Neither the title nor the failure screen: $name"
    fi
}

tables=$root/assets/tables/Gameplay/GameData

# The tables' dates are the wall clock of the game's home, eight hours behind UTC all year, as the game reads them.
pacific_hours=8
# utc DATE [SECONDS]: the instant of a table's date, moved by that many seconds, in UTC.
utc() {
    date -u +%FT%TZ -d @$(($(date -ud "$1" +%s) + pacific_hours * 3600 + ${2:-0}))
}
# table_time INSTANT: the instant as the tables write it.
table_time() {
    date -u '+%F %R' -d @$(($(date -ud "$1" +%s) - pacific_hours * 3600))
}

# The instants that a monkey starts at, from the tables: the middle and the last half hour of every event's first
# period from June 2026 on; the middle and the last half hour of each carry-over shop after its period; a ranking
# week after its scores close and just before it rolls over; a season pass's last minutes; and a day's turn.
clocks() {
    local start end shop middle
    while IFS=, read -r start end shop; do
        middle=$((($(date -ud "$end" +%s) - $(date -ud "$start" +%s)) / 2))
        utc "$start" "$middle"
        utc "$end" -1800
        [[ -z $shop ]] && continue
        middle=$((($(date -ud "$shop" +%s) - $(date -ud "$end" +%s)) / 2))
        utc "$end" "$middle"
        utc "$shop" -1800
    done < <(awk -F, 'NR > 1 && $4 >= "2026-06" && !seen[$2]++ { print $4 "," $5 "," $6 }' \
        "$tables/LiveOpsData/data_live_ops_event_period.csv")
    awk -F, 'NR > 1 && $3 >= "2026-06" { print $4 "," $5; exit }' "$tables/data_town_rank_period.csv" |
        while IFS=, read -r close end; do
            utc "$close" 600
            utc "$end" -120
        done
    awk -F, 'NR > 1 && $3 >= "2026-06" { print $4; exit }' "$tables/data_season_period.csv" |
        while read -r end; do utc "$end" -300; done
    echo 2026-06-17T23:59:30Z
}

# Each instant once, in the order found.
instants() {
    clocks | awk '!seen[$0]++'
}

# long_seeds FROM: twenty seeds from FROM on for the long runs, whose clocks go through every instant in turn, each
# from a town where every event slot is open (the starts at level 60, 150 and 400).
long_seeds() {
    local count run quotient
    count=$(instants | wc -l)
    for ((run = 0, quotient = ($1 + 4) / 5; run < 20; run++, quotient++)); do
        while ((quotient % count != run % count)); do ((quotient += 1)); done
        echo $((quotient * 5 + 2 + run % 3))
    done
}

# The events that run at an instant, each with tokens to play: {"EventIndex":E,"PeriodIndex":P,"TokenAmount":60}.
running_events() {
    awk -F, -v now="$(table_time "$1")" '
        NR == FNR { if (FNR > 1 && $3 > 0) tokens[$1] = 1; next }
        FNR > 1 && $4 <= now && now < ($6 == "" ? $5 : $6) {
            events = events sep "{\"EventIndex\":" $2 ",\"PeriodIndex\":" $1 (tokens[$2] ? ",\"TokenAmount\":60" : "") "}"
            sep = ","
        }
        END { print "[" events "]" }' "$tables/LiveOpsData/data_live_ops_event.csv" \
        "$tables/LiveOpsData/data_live_ops_event_period.csv"
}

# The towns that the random trial and the kill trial start from.
towns=$root/tests/play/monkey/starts
# town_start LEVEL CLOCK: a town at that level with every region that its coins reach, the events that run at the clock
# and ann signed in to a seeded cloud; it ends in the town.
town_start() {
    echo "include $towns/level-$1.inc"
    echo "set save _liveOps._liveOpsEvents $(running_events "$2")"
    echo "include $towns/signed-in.inc"
}

# The kill trial's table of scenarios: "scenario NAME LEVEL PATH..." and its lines, each led by "setup:" (once, on the
# start's save, before it boots), "enter:" (at every start, from the town to where the action is), "action:", "check:",
# "cloud:", "start:" (at every start, before the title is tapped), "clock:" (the instant that the scenario plays at) or
# "file: NAME", a line of a file that the others may include; the files before the first scenario are every scenario's.
# An action's line, or a file's, that is "shown" marks where the screen has shown what was paid for or won as the
# player's: the ledger is printed there as the game holds it, with no pause and no flush.
table=$root/scripts/kills.txt
drive_in() { "$driver" --data-dir "$1" --clock "$now" "${@:2}"; }
title=('wait window TitleWindow' 'wait not scene Boot')
# part NAME PART: the lines of a scenario's part, or of the table's head where the name is empty.
part() {
    awk -v name="$1" -v part="$2:" 'BEGIN { on = name == "" } $1 == "scenario" { on = $2 == name }
        on && $1 == part { sub(/^[^:]*: ?/, ""); print }' "$table"
}
# What a scenario's rewards and their records are: the jq filters of its line, which commas part, over a save.
ledger() {
    awk -v name="$1" '$1 == "scenario" && $2 == name { sub(/^ *scenario +[^ ]+ +[^ ]+ +/, ""); print "[" $0 "]" }' "$table"
}

# base START: the start's data folder, made once: a new player past the first lesson with every region open and the
# first region's furniture, whose level the scenario sets, or a town at that level as the random trial's starts make
# it; either signed in as ann to a seeded cloud of friends, requests and ranking weeks.
base() {
    [[ -d $folder/base-$1 ]] && return
    if [[ $1 == new ]]; then
        printf '%s\n' "include $towns/../../edit/furnish.inc" 'set save _progress._completedTutorialIndices [1]' \
            'set save _town._unlockedRegionIndices [0,1,2,3,4,5,6,7,8]' 'set save _profile._nickname "Ann"' \
            "include $towns/signed-in.inc"
    else
        town_start "$1" "$now"
    fi >"$folder/script"
    echo 'skip 1' >>"$folder/script"
    drive_in "$folder/base-$1" "$folder/script" >/dev/null 2>"$folder/log" || fail "The start $1 was not built."
}

# boot PART...: a script that starts the game, goes to the town and on through the scenario's parts; the files that
# the scenario's lines include, and those of the table's head, are written beside it. What the start's town opens ahead
# of its level, which holds only for the script that says so, is opened again.
boot() {
    { part '' file && part "$scenario" file; } | while read -r name line; do showing <<<"$line" >>"$folder/$name.next"; done
    local made
    for made in "$folder"/*.next; do [[ -e $made ]] && mv "$made" "${made%.next}"; done
    [[ $start == new ]] || grep '^unlock ' "$towns/level-$start.inc" || true
    printf '%s\n' "${title[@]}"
    part "$scenario" start
    printf '%s\n' 'tap 270 300' 'play 1'
    local each
    for each in "$@"; do part "$scenario" "$each"; done
}
# acts COUNT: the scenario's action so many times, each followed by a flush and the ledger as flushed.
acts() {
    local round
    for ((round = 0; round < $1; round++)); do part "$scenario" action | showing && printf '%s\n' 'skip 1' && reading; done
}
# showing: the lines, each "shown" among them made the ledger as the game holds it there, marked as shown.
showing() {
    local line
    while IFS= read -r line; do
        if [[ $line == shown ]]; then echo 'print shown' && reading; else printf '%s\n' "$line"; fi
    done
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
# ended: for each reading of an unkilled run, one a line, how many actions had ended by then; a reading that was shown
# comes before the end of its action.
ended() {
    local step=$((${#1} ? 2 : 1))
    awk -v step=$step '$0 == "\"shown\"" { shown = 1 } /^\{/ && ++documents % step == 0 { print ended - 1 + !shown; ended += !shown; shown = 0 }'
}

# kills SCENARIO START COUNT: kills so often during the scenario's actions, from that start.
kills() {
    local scenario=$1 start=$2 count=$3 reference=$folder/reference states=12 kill=0 at from since flushed check last
    local level=$(awk -v name="$1" '$1 == "scenario" && $2 == name { print $3 }' "$table")
    base "$start"
    # From its setup on, the scenario plays at its own clock where it has one (an event's period), while the starts
    # that it shares with the others are built at the trial's.
    local clock=$(part "$scenario" clock)
    local now=${clock:-$now}
    local drive=("$driver" --data-dir "$folder/data" --clock "$now")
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
    cut -d ' ' -f 2- "$folder/timed" | ended "$(part "$scenario" cloud)" >"$folder/ended"
    # In microseconds.
    local entry=$(($(head -n 1 "$folder/timed" | cut -d ' ' -f 1) - since))
    local action=$((($(tail -n 1 "$folder/timed" | cut -d ' ' -f 1) - since - entry) / states))
    [[ -z ${KEEP-} ]] || echo "$scenario from $start: entry $entry µs, action $action µs, $(sort -u "$reference" | wc -l) states" >&2
    (($(sort -u "$reference" | wc -l) > 1)) || fail "$scenario from $start: the action changes nothing in its ledger."
    rm -rf "$folder/data" && cp -r "$folder/start" "$folder/data"
    # The round plays on from the reading at that line of the reference, after that many actions.
    from=1 at=0 early=0 ahead=0 asked=0
    for ((kill = 1; kill <= count; kill++)); do
        # Killed at any moment, in microseconds: a quarter of the kills in the start and the entry, the others in the next
        # three actions.
        local delay=$((1000 + entry * (RANDOM % 4 ? 1000 : RANDOM % 1000) / 1000 + 3 * action * (RANDOM % 4 ? RANDOM % 1000 : 0) / 1000))
        { boot enter; acts $((states - at)); } >"$folder/script"
        timeout --foreground -s KILL "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))" stdbuf -oL "${drive[@]}" "$folder/script" 2>"$folder/log" | states >"$folder/flushed" || true
        ! grep -q '^quiltmoor-drive:' "$folder/log" || fail "$scenario from $start, kill $kill: failed by itself."
        # The last ledger printed was flushed or shown; before any, the one that the round started from.
        flushed=$( (sed -n "${from}p" "$reference" && cat "$folder/flushed") | tail -n 1)
        [[ -s $folder/flushed ]] || ((early += 1))
        # Asked which town to keep, both being this device's, the player keeps the device's; asked whether to replace
        # another device's backup with this town, the player does.
        printf '%s\n' 'dump windows' 'tap LocalCell/SelectButton' 'wait not window SaveResolveWindow' >"$folder/resolve"
        printf '%s\n' 'print replaced' 'tap ConfirmButton' 'wait not window ConfirmWindow' >"$folder/replace"
        printf '%s\n' 'run 0.2' 'include resolve if window SaveResolveWindow' \
            'include replace if text DescriptionText another device' >"$folder/starting"
        { echo 'include starting until window TitleWindow'; boot check; reading; } >"$folder/script"
        "${drive[@]}" "$folder/script" 2>"$folder/log" | tee "$folder/read" | states >"$folder/checked" ||
            fail "$scenario from $start: the save did not survive kill $kill."
        ! grep -q -e SaveResolveWindow -e '^"replaced"$' "$folder/read" || ((asked += 1))
        check=$(tail -n 1 "$folder/checked")
        last=$(grep -nxF -- "$check" "$reference" | tail -n 1 | cut -d: -f1 || true)
        [[ -n $last ]] || fail "$scenario from $start, kill $kill: a reward lost or granted twice: $check after $flushed"
        local first=$(grep -nxF -- "$flushed" "$reference" | head -n 1 | cut -d: -f1 || true)
        [[ -n $first ]] || fail "$scenario from $start, kill $kill: went where the actions do not go: $flushed"
        ((last >= first)) || fail "$scenario from $start, kill $kill: older than the last it flushed or showed: $check before $flushed"
        ((last == first)) || ((ahead += 1))
        from=$last at=$(sed -n "${last}p" "$folder/ended")
        # Near the end of what was measured, or where the actions change nothing more, the town starts over.
        if ((at > states - 3)) || [[ $check == "$(tail -n 1 "$reference")" ]]; then
            rm -rf "$folder/data" && cp -r "$folder/start" "$folder/data" && from=1 at=0
        fi
    done
}

# The year begins on a Monday, as a ranking week does, from a town at level 400 with every region, feature and social
# screen open, full of cats: signed in, with friends and a ranking of 40 players in the local cloud, and ten more each
# week.
year_start=2026-06-08T12:00:00Z
# year_script DAYS FROM TO: the days FROM to TO of a year of so many days; from the start where FROM is 0, else from the
# state that day FROM opens in, where the game has quit for it and the clock has moved on to it.
year_script() {
    local days=$1 from=$2 to=$3 level=150 day date
    ((from == 0)) || { year_days "$days" "$from" "$to" 400; return; }
    printf '%s\n' 'wait window TitleWindow' 'wait not scene Boot' restart \
        'set save _progress._completedTutorialIndices [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20]' \
        "set save _progress._level $level" 'set save _town._unlockedRegionIndices [0,1,2,3,4,5,6,7,8]' \
        'set save _currency._coin 5000' 'set save _currency._freeGem 500' 'set save _profile._nickname "Ann"' \
        'set save _shop._shopSaveDataList [{"ShopIndex":33000,"PurchaseCount":1}]' \
        'wait window TitleWindow' 'wait not scene Boot' 'cloud account ann' 'account sign-in ann' \
        'wait account-result Success' 'tap 270 300' "play $level" 'wait document publicProfiles/@ann' \
        'cloud samples 40 --befriend ann --friends 5'
    # The levels up to 400 fill the town with as many cats as it holds, as a player of that level's would be.
    echo "play 400"
    year_days "$days" "$from" "$to" 400
}

# year_days DAYS FROM TO LEVEL: the days, from the level that the year reached before its first day.
year_days() {
    local days=$1 from=$2 to=$3 level=$4 day date
    local -A visits=()
    local visit_day phase line
    while IFS=$'\t' read -r visit_day phase line; do visits[$visit_day.$phase]+=$line$'\n'; done < <(year_events "$days")
    for ((day = 1; day <= to; day++)); do
        date=$(date -u -d "${year_start%T*} $day days" +%F)
        # Two levels a day; seven on Tuesdays, when the pond's streak asks seven wins in a row within its day.
        local levels=$(($(date -u -d "$date" +%u) == 2 ? 7 : 2))
        if ((day < from)); then
            ((level += levels))
            continue
        fi
        if ((day > from || from == 0)); then
            echo "print day $day $date"
            # The player opens the game once a day; a new ranking week finds new players in it.
            echo 'device-clock 86400'
            [[ $(date -u -d "$date" +%u) != 1 ]] || echo 'cloud samples 10 --weeks 1'
            echo restart
            # The game has quit: what the days before left is all in its folder.
            [[ -z $keeping ]] || echo 'dump clock'
        fi
        printf '%s\n' 'wait window TitleWindow' 'wait not scene Boot' 'tap 270 300' 'wait not window TitleWindow' 'run 3'
        printf '%s' "${visits[$day.first]-}"
        year_claims "$day" "$date"
        printf '%s' "${visits[$day.open]-}"
        for ((played = 0; played < levels; played++)); do echo "play $((level += 1))"; done
        printf '%s' "${visits[$day.play]-}"
        year_checks "$day" "$date"
        # The game is closed for the day and opened again, so that what the day's event windows loaded, which is held
        # after they close until the game quits, is not counted.
        printf '%s\n' restart 'wait window TitleWindow' 'wait not scene Boot' 'tap 270 300' 'wait not window TitleWindow' 'run 3'
        year_ranking
        # The same screen each day: the town at rest, the ranking just closed.
        ((day < 7)) || printf '%s\n' 'run 2' 'dump memory'
    done
    [[ -z $whole ]] || printf '%s\n' 'expect heap within 10' 'expect resident within 10'
}

# year_play: plays the script; a whole year with STATES keeps there the state that each day opens in, day-N/ with the
# data folder, the clock, what the run had printed and the sources that played it. The driver then reads its script
# from a pipe, and is given no line past each 'dump clock' until the state is kept.
year_play() {
    local run=("${drive[@]/$now/$clock}")
    if [[ -z $keeping ]]; then
        GLIBC_TUNABLES=$tunables "${run[@]}" "$folder/script" >"$folder/out" 2>"$folder/log"
        return
    fi
    rm -rf "$STATES" && mkdir -p "$STATES"
    run[0]=$(realpath "$driver")
    # The includes are named from the folder of the script, which for standard input is the working one.
    year_feed | (
        cd "$folder"
        GLIBC_TUNABLES=$tunables "${run[@]}" - >out 2>log && played=0 || played=$?
        touch ended
        exit "$played"
    )
}
year_feed() {
    local line day kept=0 state
    while IFS= read -r line; do
        printf '%s\n' "$line"
        [[ $line != 'print day '* ]] || day=$(cut -d ' ' -f 3 <<<"$line")
        [[ $line == 'dump clock' ]] || continue
        ((kept += 1))
        until (($(grep -c '^{"clock"' "$folder/out") == kept)); do
            [[ ! -e $folder/ended ]] || return 0
            sleep 0.05
        done
        state=$STATES/day-$day
        mkdir "$state.next" && cp -r "$folder/data" "$state.next/data" && cp "$folder/out" "$state.next/out" &&
            cp "$folder/sources" "$state.next/sources"
        grep '^{"clock"' "$folder/out" | tail -n 1 | jq -r .clock >"$state.next/clock"
        mv "$state.next" "$state"
    done <"$folder/script"
}

# year_sources: the commit of the tree that plays and a hash of its changes from it, tracked or not, in everything but
# the documents: what the game, the driver and this script are made of. A state kept by other sources is another game's.
year_sources() {
    local tree commit base changes
    tree=$root
    local sources=(-- . ':(exclude)docs' ':(exclude)*.md')
    # A tree with no commit yet holds all of its files as changes from the empty one.
    : >"$folder/git"
    commit=$(git -C "$tree" rev-parse --verify -q HEAD 2>/dev/null) && base=$commit ||
        { commit='no commit' && base=$(git -C "$tree" hash-object -t tree /dev/null 2>"$folder/git") || base=; }
    if [[ -z $base ]] || ! {
        git -C "$tree" diff --no-ext-diff --no-color --binary "$base" "${sources[@]}" &&
            (cd "$tree" && git ls-files -z --others --exclude-standard "${sources[@]}" | xargs -0 -r sha256sum --)
    } >"$folder/changes" 2>>"$folder/git"; then
        echo "The sources that play cannot be told, so no state can be tied to them: $(head -n 1 "$folder/git")" >&2
        exit 1
    fi
    changes=$(sha256sum <"$folder/changes" | cut -c 1-16)
    # What an unchanged tree hashes to.
    [[ $changes != "$(sha256sum </dev/null | cut -c 1-16)" ]] || changes=none
    echo "commit $commit with changes $changes"
}

# year_state STATE: refuses, naming the file, a state that a part cannot open in: one that a whole run did not finish
# keeping, or kept from other sources than these.
year_state() {
    local state=$1 instant
    refuse() {
        echo "The state that day $from opens in is refused: $1" >&2
        exit 1
    }
    # not_plain FILE: why FILE, which is there, is no plain file that can be read as one.
    not_plain() {
        [[ -d $1 ]] && echo "$1 is a folder, not a file." || echo "$1 is not a plain file."
    }
    [[ -e $state/clock ]] || refuse "$state/clock is missing."
    [[ -f $state/clock ]] || refuse "$(not_plain "$state/clock")"
    instant=$(<"$state/clock")
    [[ -n $instant ]] || refuse "$state/clock is empty."
    [[ $instant =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(\.[0-9]+)?Z$ ]] &&
        date -ud "$instant" >/dev/null 2>&1 || refuse "$state/clock holds '$instant', which is not an instant."
    [[ -e $state/out ]] || refuse "$state/out is missing."
    [[ -f $state/out ]] || refuse "$(not_plain "$state/out")"
    [[ -s $state/out ]] || refuse "$state/out is empty."
    [[ -e $state/data/preferences.db ]] || refuse "$state/data/preferences.db is missing."
    [[ -f $state/data/preferences.db ]] || refuse "$(not_plain "$state/data/preferences.db")"
    [[ -e $state/sources ]] || refuse "$state/sources is missing: the run that kept it did not say what it played."
    [[ -f $state/sources ]] || refuse "$(not_plain "$state/sources")"
    [[ $(<"$state/sources") == "$(<"$folder/sources")" ]] ||
        refuse "$state/sources says $(<"$state/sources"), but this tree is at $(<"$folder/sources")."
}

# What the turn of a period leaves to claim when the game opens: the last ranking week's result on a Monday, and
# what the last season's pass left unclaimed on the first of a month. Each is claimed once, and never offered again.
year_claims() {
    local day=$1 date=$2
    local dow dom
    dow=$(date -u -d "$date" +%u) dom=$(date -u -d "$date" +%-d)
    if ((dow == 1)); then
        # The week before the first was not entered.
        ((day < 7)) || printf '%s\n' 'include rank-claim.inc if window TownRankCompleteWindow' \
            'include pass-missed.inc if window ClaimMissedRewardWindow' \
            'include rank-claim.inc if window TownRankCompleteWindow'
    elif ((dow == 2 && day > 7)); then
        printf '%s\n' 'expect not window TownRankCompleteWindow'
    fi
    if ((dom == 1)); then
        printf '%s\n' 'include pass-missed.inc if window ClaimMissedRewardWindow' \
            'expect save _pass._passBonusBanks.# == 0' 'expect save _pass._passes.0.ClaimedFreeLevels == []' \
            'expect save _pass._passes.# == 1'
    elif ((dom == 2)); then
        printf '%s\n' 'expect not window ClaimMissedRewardWindow' 'expect save _pass._passBonusBanks.# == 0'
    fi
    # The pond's streak starts on Tuesdays, long after its day of rest.
    if ((dow == 2)); then
        printf '%s\n' 'look-at on 4000 8' 'run 1' 'wait tappable WinStreakBubble_4000/ReadyButton' \
            'tap WinStreakBubble_4000/ReadyButton' 'wait WinStreakStartWindow' 'tap StartButton' 'run 1' \
            'include streak-guide.inc if window GuideWindow' 'wait WinStreakWindow' \
            'expect save _winStreak.IsActive == true' 'expect save _winStreak.HasClaimedReward == false' \
            'tap CloseButton' 'wait MainWindow'
    fi
}

# After the day's levels: the pass's first reward claimed on a month's last day, and tried again; the streak's seventh
# win paid on Tuesday, once.
year_checks() {
    local day=$1 date=$2
    local dow
    dow=$(date -u -d "$date" +%u)
    if [[ $(date -u -d "$date 1 day" +%d) == 01 ]]; then
        printf '%s\n' 'tap SeasonPassEntryCell/EntryButton' 'run 1' 'include pass-guide.inc if window SeasonPassGuideWindow' \
            'wait SeasonPassWindow' 'drag Track by 0 -2500 0.4' 'run 1.5' 'tap TrackLevel1/FreeItemCell' 'wait save _pass._passes.0.ClaimedFreeLevels == [1]' \
            'tap TrackLevel1/FreeItemCell' 'wait text MessageText already claimed' \
            'expect save _pass._passes.0.ClaimedFreeLevels == [1]' 'tap SeasonPassWindow/CloseButton' 'wait MainWindow'
    fi
    if ((dow == 2)); then
        printf '%s\n' 'expect save _winStreak.CurrentStreak == 7' 'expect save _winStreak.HasClaimedReward == true' \
            'expect save _winStreak.PendingAnimationQueue == []'
    elif ((dow == 3)); then
        printf '%s\n' 'expect not window WinStreakWindow' 'expect save _winStreak.HasClaimedReward == true' \
            'expect save _winStreak.PendingAnimationQueue == []'
    fi
}

# Enters the week's ranking if it asks, and visits the best town but the player's own (whose row offers no visit).
year_ranking() {
    printf '%s\n' 'wait MainWindow' 'tap TownRankEntryCell/EntryButton' 'run 1' \
        'include rank-enter.inc if window TownRankIntroWindow' 'wait TownRankWindow' 'wait object Rank2' \
        'tap Rank1/CellButton' 'run 0.5' 'include rank-visit.inc if window TooltipBubbleWindow' \
        'include rank-visit-2.inc if window TownRankWindow' 'wait MainWindow'
}

# year_events DAYS: writes the includes that enter, play and claim each event of the year's event slots, from the
# tables, and prints the day and the phase of the day at which each line runs: "first" as the game opens, "open" once
# the day's turns are claimed, "play" after the day's levels.
year_events() {
    python3 - "$folder" "$1" "$tables" "$year_start" <<'EOF'
import csv, os, sys
from datetime import datetime, timedelta

folder, days, tables, start = sys.argv[1], int(sys.argv[2]), sys.argv[3], datetime.fromisoformat(sys.argv[4][:-1])
live = os.path.join(tables, "LiveOpsData")
def rows(name):
    with open(os.path.join(live, name + ".csv")) as file:
        return list(csv.DictReader(file))
def write(name, *lines):
    with open(os.path.join(folder, name), "w") as file:
        file.write("".join(line + "\n" for line in lines))
    return name

record = "_liveOps._liveOpsEvents.EventIndex={E}"
def when(path, test):
    return f"if save {record}.{path} {test}"
def dumps(*lines):
    return [f"dump save {record}", "dump save _currency", *lines, f"dump save {record}", "dump save _currency"]

# A claim prints what it is for, the event's record and the purse before and after it; a second try prints the same
# and must change neither. What the event's own play pays by itself is counted as a play.
write("claim.inc", "print claim {E} {WHAT}", *dumps("tap {TAP}", "run 1.5"))
write("again.inc", "print again {E} {WHAT}", *dumps("tap {TAP}", "run 1.5"))
def played(name, what, *lines):
    return write(name, f"print play {{E}} {what}", *dumps(*lines, "run 2"))
write("event-guide.inc", "run 1", "tap LiveOpsEventGuideWindow_{E}/Panel/CloseButton", "wait not window GuideWindow")
write("event-tip.inc", "tap TooltipBubbleWindow/DismissButton", "wait not window TooltipBubbleWindow")
write("event-open.inc", "wait MainWindow", "wait tappable LiveOpsEventEntryCellGroup/LiveOpsEventEntry{E}/EntryButton",
      "tap LiveOpsEventEntryCellGroup/LiveOpsEventEntry{E}/EntryButton", "run 1.5",
      "include event-guide.inc if window GuideWindow", "include event-{E}-first.inc", "wait window LiveOpsEventWindow_{E}",
      "run 1")
write("event-close.inc", "run 1", "include event-tip.inc if window TooltipBubbleWindow",
      "tap LiveOpsEventWindow_{E}/CloseButton", "wait MainWindow")

# Mission boards (Bear and Fish, the Otter Clap Party): each row whose mission is done and unclaimed is claimed, stage
# by stage, and tapped again while its stage stands; then the final reward and the bonus quest.
due = when("Progress.Missions.MissionIndex={M}.CurrentAmount", ">= {T}")
undone = due.replace("if ", "if not ", 1)
write("board-row.inc", f"include board-row-{{KIND}}.inc {undone}", f"include board-row-due.inc {due}")
write("board-row-left.inc", f"include board-row-{{KIND}}.inc {undone}")
# A row whose mission wants cat games leads to them: they are played from it until it is done. The others are done by
# the year's own play, or not at all.
write("board-row-other.inc")
write("board-row-CatPlayAction.inc", f"include board-cat-play.inc {due.replace('if ', 'until ', 1)}")
write("board-cat-play.inc", "tap 270 {Y}", "wait not window LiveOpsEventWindow_{E}", "run 1",
      "include board-cat-guide.inc if window GuideWindow", "wait CatPlayActionWindow", "run 1",
      "tap CatPlayActionWindow/PlayButton", "run 3", "win-cat-play", "wait MainWindow", "run 2", "include event-open.inc")
write("board-cat-guide.inc", "run 3", "tap CatPlayActionGuideWindow/CloseButton", "wait not window GuideWindow")
write("board-row-due.inc", f"include board-row-claim.inc {when('Progress.Missions.MissionIndex={M}.IsClaimed', '!= true')}")
write("board-row-claim.inc", 'include claim.inc with "TAP=270 {Y}" WHAT=stage-{S}-row-{R}', "run 2",
      f"include board-row-again.inc {when('Progress.CurrentStage', '== {S}')}")
write("board-row-again.inc", 'include again.inc with "TAP=270 {Y}" WHAT=stage-{S}-row-{R}')
write("board-final.inc", "include claim.inc with TAP=FinalRewardButton WHAT=final", "run 2",
      "expect not object FinalRewardButton")
write("board-bonus.inc", "include claim.inc with TAP=BonusQuestCell/ClaimButton WHAT=bonus", "run 1")
def board(event, missions):
    stages = sorted({int(row["Stage"]) for row in missions})
    for stage in stages:
        body = []
        for order, row in enumerate(row for row in missions if int(row["Stage"]) == stage):
            slot = int(row.get("SlotIndex") or order + 1)
            kind = row["MissionType"] if row["MissionType"] == "CatPlayAction" else "other"
            # The first stage's last row may be left to the window of what a period left: {LEAVE} is -left then.
            row_file = "board-row{LEAVE}.inc" if stage == stages[0] and slot == 3 else "board-row.inc"
            line = (f"include {row_file} with S={stage} R={slot} M={row['Index']} T={row['TargetAmount']} KIND={kind} "
                    f"Y={(328, 235, 142)[slot - 1]}")
            # Where missions share a row, the one chosen for the stage stands there.
            if "SlotIndex" in row and sum(other["SlotIndex"] == row["SlotIndex"] and other["Stage"] == row["Stage"]
                                          for other in missions) > 1:
                chosen = write(f"board-{event}-{stage}-{row['Index']}.inc", line)
                is_chosen = when(f"Progress.AlternativeSlotMissionIndexByStage.{stage - 1}", "== " + row["Index"])
                line = f"include {chosen} {is_chosen}"
            body.append(line)
        write(f"board-{event}-{stage}.inc", *body)
    return write(f"board-{event}.inc",
                 *[f"include board-{event}-{stage}.inc {when('Progress.CurrentStage', f'== {stage}')}" for stage in stages],
                 "include board-final.inc if tappable FinalRewardButton",
                 "include board-bonus.inc if tappable BonusQuestCell/ClaimButton")

# Summer Pinball and Spooky Cat Town: the daily missions that are done are claimed, each step of a stepped one; a
# mission tapped again once its day's claims are used up gives nothing.
write("seasonal-mission.inc", "include seasonal-mission-shown.inc if object Mission{M}/CellButton")
write("seasonal-mission-shown.inc", f"include seasonal-mission-step.inc {when('Progress.MissionClaimedToday.{I}', '== {K}')}")
write("seasonal-mission-step.inc", f"include seasonal-mission-claim.inc {when('Progress.MissionProgress.{I}', '>= {T}')}")
write("seasonal-mission-claim.inc", "include claim.inc with TAP=Mission{M}/CellButton WHAT=mission-{M}-{K}", "run 1",
      f"include seasonal-mission-again.inc {when('Progress.MissionClaimedToday.{I}', '>= {L}')}")
write("seasonal-mission-again.inc", "include again.inc with TAP=Mission{M}/CellButton WHAT=mission-{M}-{K}")
def seasonal_missions(event, missions):
    body = ["tap MissionTabButton", "run 1"]
    for order, row in enumerate(missions):
        steps = [int(step) for step in row["TargetAmountSteps"].split("|") if step] or [int(row["TargetAmount"])]
        limit = int(row["DailyClaimLimit"])
        for claimed in range(limit):
            body.append(f"include seasonal-mission.inc with M={row['MissionIndex']} I={order} K={claimed} "
                        f"T={steps[min(claimed, len(steps) - 1)]} L={limit}")
    return write(f"seasonal-{event}-missions.inc", *body, "tap GameTabButton", "run 1")
# The carry-over shop opens alone; the season's tokens buy its cheapest endless item if they reach.
write("shop-buy.inc", "drag ShopScrollRoot by 0 700 0.6", "run 1", "print claim {E} shop-item-{ITEM}",
      *dumps("tap ShopItem{ITEM}/BuyButton", "wait PreviewWindow", "tap PurchaseButton",
             "wait window LiveOpsEventWindow_{E}", "run 1"))
def shop(event, items):
    cheapest = min((row for row in items if row["PurchaseLimit"] == "0"), key=lambda row: int(row["CostSeasonToken"]))
    buy = write(f"shop-{event}-buy.inc", f"include shop-buy.inc with ITEM={cheapest['ShopItemIndex']}")
    return write(f"shop-{event}.inc", "expect object ShopPanel", "expect not object TabBarRoot",
                 f"include {buy} {when('Progress.SeasonTokenBalance', '>= ' + cheapest['CostSeasonToken'])}")

# Summer Pinball: every beach ball that the year's levels gave is shot; the milestones pay as the track fills.
write("pinball-shot.inc", "fire-pinball 1")
write("pinball-shots.inc", *[f"include pinball-shot.inc {when('TokenAmount', '> 0')}"] * 10, "run 3")
write("pinball-play.inc", "include pinball-shots.inc until save " + record + ".TokenAmount == 0")
pinball = [f"include {played('pinball.inc', 'shots', 'include pinball-play.inc')}"]

# Spooky Cat Town: its first walk, the taps that its tutorial asks, then a knock for every basket that the year gave,
# the middle box each time, and a ghost's trade turned down; the milestones pay as the knocks count up.
write("spooky-first.inc", f"include spooky-tutorial.inc {when('HasCompletedOnboarding', '!= true')}")
write("spooky-tutorial.inc", "wait window TooltipBubbleWindow", "run 0.5",
      "tap TooltipBubbleWindow/Bubble/ButtonRoot/ButtonPrefab", "run 0.5", "tap KnockButton",
      "wait tappable Boxes/Panel/Box1", "run 1", "tap Boxes/Panel/Box1", "run 4.6", "wait window TooltipBubbleWindow",
      "run 0.5", "tap PassButton", "run 1.5", "wait window TooltipBubbleWindow", "run 0.5", "tap KnockButton",
      "wait tappable Boxes/Panel/Box0", "wait window TooltipBubbleWindow", "run 0.5", "tap Boxes/Panel/Box0", "run 5.6",
      f"expect save {record}.HasCompletedOnboarding == true")
street = "spooky-phase AwaitingChoice|SurpriseExchange|TreeStop|Depleted"
# A ghost tree stops the walk a moment, and the street asks again by itself.
write("spooky-knock.inc", "wait spooky-phase AwaitingChoice|SurpriseExchange|Depleted",
      "include spooky-pass.inc if spooky-phase SurpriseExchange",
      "include spooky-pick.inc if spooky-phase AwaitingChoice")
write("spooky-pass.inc", "tap PassButton", "wait spooky-phase AwaitingChoice|Depleted")
write("spooky-pick.inc", "tap KnockButton", "wait spooky-phase MysteryBox", "wait tappable Boxes/Panel/Box1", "run 0.5",
      "tap Boxes/Panel/Box1", "run 0.6", f"wait {street}", "run 0.6")
write("spooky-knocks.inc", *[f"include spooky-knock.inc {when('TokenAmount', '> 0')}"] * 10)
spooky = [f"include {played('spooky.inc', 'knocks', f'include spooky-knocks.inc until save {record}.TokenAmount == 0')}"]

# A dig or a show not yet begun has no stage: the first is played while the second is not reached.
def at_stage(number):
    return when("Progress.CurrentStage", "!= 2" if number == "1" else "== " + number)

# The Litter Dig: each board's cells dug row by row with the scoops that the levels gave, each stage's prize counted.
write("dig-cell.inc", f"include dig-cell-tap.inc {when('TokenAmount', '> 0')}")
write("dig-cell-tap.inc", "tap {X} {Y}", "run 0.15")
dig = []
for stage in rows("data_dung_dig_stage"):
    width, height, number = int(stage["GridWidth"]), int(stage["GridHeight"]), stage["Stage"]
    cells = [f"include dig-cell.inc with X={270 + (2 * column - width + 1) * 36} Y={331 + (2 * row - height + 1) * 36}"
             for row in range(height) for column in range(width)]
    write(f"dig-{number}.inc", *cells, "run 4")
    dig.append(f"include {played(f'dig-{number}-play.inc', f'stage-{number}', f'include dig-{number}.inc')} "
               f"{at_stage(number)}")

# Card Show: passes over the table, a card at a time, while the tickets last.
write("card.inc", f"include card-tap.inc {when('TokenAmount', '> 0')}")
write("card-tap.inc", "tap Table/Cards/Card{N}/CardImage", "run 0.3")
cards = []
for stage in rows("data_liveops_cardshow_stage"):
    count, number = int(stage["CardCount"]), stage["Stage"]
    passes = -(-int(stage["StageTargetCount"]) // int(stage["BoardTargetCount"])) + 1
    write(f"cards-{count}.inc", *[f"include card.inc with N={card}" for card in range(count)], "run 1.5")
    write(f"cards-stage-{number}.inc",
          *[f"include cards-{count}.inc {at_stage(number)}"] * passes, "run 2")
    cards.append(f"include {played(f'cards-{number}-play.inc', f'stage-{number}', f'include cards-stage-{number}.inc')} "
                 f"{at_stage(number)}")

# Fish Merge: each net casts a first fish into the first empty cell; equal fish are merged at once, the later onto the
# earlier, so the board counts the nets in binary and the highest fish is the most that they can make.
fish, board_cells = [], []
cell = lambda index: f"{66 + 68 * (index % 7)} {529 - 68 * (index // 7)}"
levels = int(rows("data_fish_merge_level")[-1]["Level"])
for net in range(1, 2 ** (levels - 1) + 1):
    lines = ["tap NetButton", "run 0.8"]
    board_cells.append(1)
    while len(board_cells) > 1 and board_cells[-1] == board_cells[-2]:
        lines += [f"drag {cell(len(board_cells) - 1)} {cell(len(board_cells) - 2)} 0.3", "run 0.4"]
        board_cells.pop()
        board_cells[-1] += 1
    write(f"fish-{net}.inc", *lines, "run 1")
    fish.append(f"include fish-{net}.inc {when('TokenAmount', '> 0')}")
fish = [f"include {played('fish.inc', 'nets', *fish)}"]

# The daily missions are claimed on each day that the event runs, after the day's levels.
daily = {event: seasonal_missions(event, rows(f"data_liveops_{name}_daily_mission"))
         for event, name in ((5, "summer_pinball"), (7, "spooky_cattown"))}
events = {
    1: dig,
    2: [f"include {board(2, rows('data_bear_fish_mission'))}"],
    3: fish,
    4: cards,
    5: pinball + [f"include {daily[5]}"],
    6: [f"include {board(6, rows('data_otter_clap_party_mission'))}"],
    7: spooky + [f"include {daily[7]}"],
}
shops = {5: shop(5, rows("data_liveops_summer_pinball_shop")), 7: shop(7, rows("data_liveops_spooky_cattown_shop"))}

# Each period that runs in the year is entered on its first day there and played out on its last; one with a shop is
# visited in the shop's days; once its rewards have stopped, what it left is handed over by the window that comes when
# the game opens, and on the day after nothing is offered again.
for event in events:
    write(f"event-{event}-first.inc", *(["include spooky-first.inc"] if event == 7 else []))
for event, lines in events.items():
    write(f"event-{event}.inc", "include event-open.inc", *lines, "include event-close.inc")
write("shop-closed.inc", "include shop-closed-notice.inc if window LiveOpsEventWarnWindow_{E}")
write("shop-closed-notice.inc", "tap ExitButton", "wait not window LiveOpsEventWarnWindow_{E}", "run 1",
      f"expect save {record}.Progress.SeasonTokenBalance == 0")
for event, name in shops.items():
    write(f"event-{event}-shop.inc", "include event-open.inc", f"include {name}", "include event-close.inc")
for event, name in daily.items():
    write(f"event-{event}-daily.inc", "include event-open.inc", f"include {name}", "include event-close.inc")
at = lambda day: start + timedelta(days=day, minutes=1)
parse = lambda text: datetime.strptime(text, "%Y-%m-%d %H:%M") if text else None
visits, handed = [], set()
for period in rows("data_live_ops_event_period"):
    event = int(period["LiveOpsEventIndex"])
    begin, end, shop_end = (parse(period[key]) for key in ("StartDate", "EndDate", "ShopEndDate"))
    running = [day for day in range(1, days + 1) if begin <= at(day) < end]
    if not running:
        continue
    visits.append((running[0], "open", f"include event-open.inc with E={event}"))
    visits.append((running[0], "open", f"include event-close.inc with E={event}"))
    visits += [(day, "play", f"include event-{event}-daily.inc with E={event}") for day in running[:-1] if event in daily]
    # Every other period of each event leaves what its table lets be left to the window of what it left.
    played = sum(line.startswith(f"include event-{event}.inc ") for day, phase, line in visits)
    visits.append((running[-1], "play", f"include event-{event}.inc with LEAVE={'-left' if played % 2 else ''} E={event}"))
    if shop_end:
        shopping = [day for day in range(1, days + 1) if end <= at(day) < shop_end]
        visits += [(shopping[0], "open", f"include event-{event}-shop.inc with E={event}")] if shopping else []
    over = [day for day in range(1, days + 1) if at(day - 1) < (shop_end or end) <= at(day)]
    handed |= set(over)
    # The seashells or candy left when the shop closes go with the notice that says so.
    visits += [(over[0], "first", f"include shop-closed.inc with E={event}")] if shop_end and over else []
for day in sorted(handed):
    visits.append((day, "first", "include pass-missed.inc if window ClaimMissedRewardWindow"))
    if day + 1 <= days and day + 1 not in handed and at(day + 1).day != 1:
        visits.append((day + 1, "open", "expect not window ClaimMissedRewardWindow"))
for day, phase, line in visits:
    print(f"{day}\t{phase}\t{line}")
EOF
}

# year_rewards OUT DAYS: what the claims gave, from the purses that they printed before and after.
year_rewards() {
    python3 - "$@" "$tables/LiveOpsData/data_live_ops_event.csv" <<'EOF'
import csv, json, sys
from datetime import date, timedelta
names = {int(row["Index"]): row["Comment"] for row in csv.DictReader(open(sys.argv[3]))}
weeks, seasons, purse, claim, claimed = [], [], None, None, set()
# The events': the mark of what is tried, then the records and purses before and after it.
mark, dumps, today, events, handed, windows, failures = None, [], None, {}, {}, [], []
is_purse = lambda value: isinstance(value, dict) and "_coin" in value
def gained(before, after):
    return {key.strip("_"): after[key] - before[key] for key in after if after[key] != before.get(key)}
def add(sums, gains):
    for key, amount in gains.items():
        sums[key] = sums.get(key, 0) + amount
def settle():
    records, purses = [d for d in dumps if not is_purse(d)], [d for d in dumps if is_purse(d)]
    gains = gained(*purses)
    kind, *rest = mark.split()
    if kind == "missed":
        before = {(r["EventIndex"], r["PeriodIndex"]): r for r in records[0]}
        done = [(r["EventIndex"], r["PeriodIndex"]) for r in records[-1] if r.get("IsEventCompleted")]
        done = [key for key in done if key in before and not before[key].get("IsEventCompleted")]
        # A month's first window is the pass's too, whose season the gains are counted for.
        shared = any(isinstance(d, dict) and "SeasonIndex" in d for d in dumps)
        for key in done:
            if key in handed:
                failures.append(f"{today}: what {names[key[0]]} period {key[1]} left came twice")
            handed[key] = today
        if done:
            windows.append((today, done, None if shared else gains))
        return
    event, what = int(rest[0]), rest[1]
    before, after = records
    entry = events.setdefault(event, {"periods": set(), "claims": 0, "plays": 0, "buys": 0, "gains": {}})
    entry["periods"].add(after.get("PeriodIndex"))
    where = f"{today}: {names[event]} period {after.get('PeriodIndex')}: {what}"
    if kind == "again" and (before != after or gains):
        failures.append(f"{where} could be claimed again: {gains}")
    elif kind == "claim" and before == after and not gains:
        failures.append(f"{where} was not claimable")
    elif kind != "again":
        entry["buys" if what.startswith("shop") else kind + "s"] += 1
        add(entry["gains"], gains)
for line in open(sys.argv[1]):
    if line.startswith('"'):
        text = json.loads(line)
        if text.startswith("day "):
            today = text.split()[2]
        else:
            mark, dumps = text, []
        continue
    if not line.startswith(("{", "[")):
        continue
    value = json.loads(line)
    if mark and (isinstance(value, list) or "EventIndex" in value or is_purse(value)):
        # Lists and records are the events', purses the claim's.
        dumps.append(value)
        if sum(map(is_purse, dumps)) < 2:
            continue
        settle()
        if mark != "missed" or not claim:
            mark = None
            continue
        # The pass's season shared the window: it is counted as before.
        mark = None
    if is_purse(value):
        if claim:
            claim[1].append((claim[0], gained(purse, value)))
            claim = None
        purse = value
    elif isinstance(value, list):
        # The ranking's seasons after a claim: exactly one more is claimed, at a rank.
        now = {season["SeasonId"]: season["ClaimedRank"] for season in value if season["RewardState"] == 2}
        new = [week for week in now if week not in claimed]
        if len(new) != 1 or now[new[0]] < 1:
            sys.exit(f"A ranking claim claimed {new or 'no week'}")
        claimed.add(new[0])
        claim = (f"{new[0]} at rank {now[new[0]]}", weeks)
    elif "SeasonIndex" in value and mark == "missed" and not today.endswith("-01"):
        # The window came for the events alone: a pass's season ends with a month.
        pass
    elif "SeasonIndex" in value:
        claim = (f"the season before {value['SeasonIndex']}", seasons)
        if mark == "missed":
            purse = next(d for d in dumps if is_purse(d))
            dumps.append(value)
def total(claims):
    sums = {}
    for _, gains in claims:
        add(sums, gains)
    return ", ".join(f"{amount} {key}" for key, amount in sorted(sums.items())) or "nothing counted"
tuesdays = sum((date(2026, 6, 8) + timedelta(day)).isoweekday() == 2 for day in range(1, int(sys.argv[2]) + 1))
print(f"Ranking weeks claimed once each: {len(weeks)}: {total(weeks)}, besides objects, frames and themes")
for name, gains in weeks + seasons:
    print(f"  {name}: {gains}")
print(f"Pass seasons ended, each first reward claimed in the pass and the rest handed over once: {len(seasons)}: "
      f"{total(seasons)}")
print(f"Win streaks of seven wins, each paid once: {tuesdays}")
for event, entry in sorted(events.items()):
    print(f"{names[event]}: {len(entry['periods'])} periods played, {entry['claims']} claims, {entry['plays']} plays and "
          f"{entry['buys']} buys in the carry-over shop: {total([(0, entry['gains'])])}, besides objects and cats")
print(f"Event periods closed by the window of what they left, each once: {len(handed)}, in {len(windows)} windows")
for day, done, gains in windows:
    given = "with the pass's season, counted there" if gains is None else gains or "nothing"
    print(f"  {day}: {', '.join(f'{names[event]} {period}' for event, period in done)}: {given}")
if failures:
    sys.exit("\n".join(failures))
EOF
}

year_includes() {
    printf '%s\n' 'tap EnterButton' 'wait ConfirmWindow' 'tap ConfirmButton' >"$folder/rank-enter.inc"
    printf '%s\n' 'tap ButtonRoot/ButtonPrefab' 'wait TownVisitWindow' 'run 0.2' 'tap "BtnImage - Back"' 'wait MainWindow' \
        >"$folder/rank-visit.inc"
    printf '%s\n' 'tap Rank2/CellButton' 'wait TooltipBubbleWindow' 'include rank-visit.inc' >"$folder/rank-visit-2.inc"
    # Each claim prints the purse before and after it, and what it was for.
    printf '%s\n' 'wait tappable ClaimButton' 'dump save _currency' 'tap ClaimButton' \
        'wait not window TownRankCompleteWindow' 'run 1' 'dump save _townRank._townRankSeasons' 'dump save _currency' \
        >"$folder/rank-claim.inc"
    # What a pass's season and the events' periods left comes in one window: the events' records before and after tell
    # which periods it was for.
    printf '%s\n' 'wait tappable TapToClaimButton' 'print missed' 'dump save _liveOps._liveOpsEvents' 'dump save _currency' \
        'tap TapToClaimButton' 'wait not window ClaimMissedRewardWindow' 'run 1' 'dump save _pass._passes.0' \
        'dump save _liveOps._liveOpsEvents' 'dump save _currency' >"$folder/pass-missed.inc"
    printf '%s\n' 'run 1.5' 'tap SeasonPassGuideWindow/CloseButton' 'wait not window SeasonPassGuideWindow' \
        >"$folder/pass-guide.inc"
    printf '%s\n' 'run 1.5' 'tap WinStreakGuideWindow/CloseButton' 'wait not window GuideWindow' >"$folder/streak-guide.inc"
}

monkey_script() {
    if [[ -n $save ]]; then
        echo "load save $save"
    elif [[ $start != new ]]; then
        town_start "$start" "$clock"
    fi
    for ((made = 0; made < inputs; made += 250)); do printf '%s\n' 'monkey 250' 'play 1'; done
}

case $trial in
monkey)
    seed=$3 inputs=$4 save=${5:+$(realpath "$5")}
    mapfile -t clocks < <(instants)
    starts=(new 20 60 150 400)
    start=${starts[seed % 5]} clock=${clocks[seed / 5 % ${#clocks[@]}]}
    monkey_script | "$driver" --data-dir "$folder/data" --clock "$clock" --seed "$seed" --verbose ${SIZE:+--size "$SIZE"} - \
        2>"$folder/log" || fail "Seed $seed failed."
    echo "Seed $seed: $inputs inputs from ${save:-the start $start} at $clock${SIZE:+ on $SIZE}, no fault."
    echo "Windows shown: $(sed -n "s/.*\[UIManager\] Pushed '\([^']*\)'.*/\1/p" "$folder/log" | sort -u | xargs)"
    ;;
clocks)
    instants
    ;;
long-seeds)
    long_seeds "$2"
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
    echo "$3 kills in $((SECONDS - trial)) s: every save loaded at a state that the actions reach unkilled, none older than the last it flushed or showed."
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
    "$driver" --data-dir "$base" --clock "$now" - <<<"play $level" 2>"$folder/log" ||
        fail "The town was not built."
    readable=0 asides=0
    printf '%s\n' 'run 0.2' 'include answer if window ConfirmWindow' >"$folder/notice"
    for ((round = 1; round <= $3; round++)); do
        rm -rf "$folder/data" && cp -r "$base" "$folder/data"
        what=$("$root/scripts/damage.py" break "$folder/data/preferences.db" "$round" ${INDEX_BITS-})
        "$root/scripts/damage.py" readable "$folder/data/preferences.db" "$base/preferences.db" >"$folder/readable"
        # A damaged save is told of as an error at each start until it is written again, and the notice of what was
        # lost holds the start until it is answered.
        checks=('allow error [Preferences] The store is damaged' 'allow error [SaveData]'
                "include $folder/notice until window TitleWindow" 'run 1')
        ! grep -qx 'Quiltmoor_SaveData kept' "$folder/readable" || checks+=("expect save _progress._level == $level")
        # A save whose own text was damaged keeps the level wherever its progress is whole, and starts anew where not;
        # the damaged text stays stored until the game next writes.
        [[ $what != *'progress whole' ]] || checks+=("expect loaded _progress._level == $level")
        [[ $what != *'progress lost' ]] || checks+=('expect loaded _progress._level == 1')
        # Where nothing changed since, the stored text is still the damaged one.
        dump='dump save _progress._level'
        [[ $what != save* ]] || dump='run 0'
        reached=$(printf '%s\n' "${checks[@]}" "$dump" | "${drive[@]}" - 2>"$folder/log") ||
            fail "Round $round ($what) did not start."
        [[ $what != save* ]] || { [[ $what == *'progress whole' ]] && reached=$level || reached=1; }
        carried=$(sed -n 's/.*set aside as .*; all its \([0-9]*\) keys were read.*/\1/p
                         s/.*set aside as .*; \([0-9]*\) keys could still be read.*/\1/p' "$folder/log")
        if [[ -n $carried ]]; then
            ((asides += 1))
            ((carried >= $(wc -l <"$folder/readable"))) ||
                fail "Round $round ($what): $carried keys carried over of $(wc -l <"$folder/readable") that read."
        fi
        # Three sessions played on from there: what each saved must reach the next start.
        [[ $reached =~ ^[0-9]+$ ]] || reached=1
        for session in 1 2 3 4; do
            played=("${checks[@]:0:3}" "expect loaded _progress._level == $reached")
            ((session == 4)) || played+=("play $((reached + 2))")
            printf '%s\n' "${played[@]}" | "${drive[@]}" - 2>"$folder/log" ||
                fail "Round $round ($what): session $session after the damage did not start at level $reached."
            ((reached += 2))
        done
        ((readable += $(wc -l <"$folder/readable")))
        echo "Round $round: $what; $(wc -l <"$folder/readable") keys read, ${carried:-none} carried over; played on to level $((reached - 2))."
    done
    echo "$3 damaged starts, $asides of them set the file aside: each kept all $readable keys that read, and three sessions played on from each reached the next start."
    ;;
year)
    days=${3:-365} from=${4:-0} to=${5:-${3:-365}} clock=$year_start
    # A whole year checks the heap, and keeps the states where asked.
    whole= && (($# > 3)) || whole=yes
    keeping=${whole:+${STATES-}}
    if ((from < 0 || from > to || to > days)); then
        echo "The days $from to $to are not of a year of $days." >&2
        exit 2
    fi
    touch "$folder/before"
    [[ -z $keeping && $from == 0 ]] || year_sources >"$folder/sources"
    if ((from > 0)); then
        state=${STATES:?the states that a whole year kept}/day-$from
        if [[ ! -d $state ]]; then
            echo "No state that day $from opens in: a whole year with STATES=$STATES keeps it." >&2
            exit 1
        fi
        year_state "$state"
        # A failed copy would play the day from a part of its state, at the year's first clock.
        if ! { cp -r "$state/data" "$folder/data" && cp "$state/out" "$folder/before"; } 2>"$folder/copy"; then
            [[ -s $folder/copy ]] || echo "the copy was stopped with no word" >"$folder/copy"
            echo "The state that day $from opens in cannot be copied: $(head -n 1 "$folder/copy")" >&2
            exit 1
        fi
        clock=$(<"$state/clock")
    fi
    year_includes && year_script "$days" "$from" "$to" >"$folder/script"
    # The allocator's per-thread caches would hold freed blocks that the count of memory in use leaves out.
    tunables=glibc.malloc.tcache_count=0
    year_play && played=0 || played=$?
    # The memory is dumped each day from the seventh on.
    [[ -z $whole ]] || grep '^{"heapBytes"' "$folder/out" | awk -v days="$days" '
        BEGIN {FS = "[:,}]"} {day = NR + 6}
        day == 7 || day == 30 || day == 90 || day == 180 || day == 365 || day == days {
            printf "day %d: heap %.2f MB in use of %.2f MB held, resident %.1f MB\n", day, $2 / 1e6, $8 / 1e6, $4 / 1e6}' || true
    if ((played != 0)); then
        # The driver names the line of the script that failed, and why; a crash leaves the sanitizer's summary or
        # nothing.
        stopped=$(grep '^quiltmoor-drive: ' "$folder/log" | tail -n 1) ||
            stopped="the driver ended with status $played; the log's last line: $(tail -n 1 "$folder/log")"
        fail "The play stopped: $stopped"
    fi
    cat "$folder/before" "$folder/out" >"$folder/year"
    if ! year_rewards "$folder/year" "$to" 2>"$folder/claims"; then
        # The claims are read from what the play printed, so the log has nothing to add.
        [[ -s $folder/claims ]] || echo "the check ended with no finding" >"$folder/claims"
        head -n -1 "$folder/claims" >&2
        echo "The claims check failed: $(tail -n 1 "$folder/claims")" >&2
        exit 1
    fi
    if [[ -n $whole ]]; then
        echo "$days days, each period's rewards claimed once; the heap and resident memory are within 10% of day 7's."
    else
        [[ $from == 0 ]] && opening='the start' || opening="the state that day $from opens in"
        echo "Days $from to $to of $days, from $opening, each period's rewards claimed once."
    fi
    ;;
*)
    sed -n '/^set /q; 2,$s/^# //p' "$0" >&2
    exit 2
    ;;
esac
