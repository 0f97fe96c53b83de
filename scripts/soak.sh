#!/usr/bin/env bash
# The long trials, which CI has no time for.
#   soak.sh monkey DRIVER SEED INPUTS [SAVE.json]
#                                       random input; the seed also chooses a new, an advanced or a rich save,
#                                       unless a save is given, such as tests/fuzz/SaveFuzz/every-field.json
#   soak.sh kill DRIVER COUNT           SIGKILL at random moments of play; the save must load and never go back
#   soak.sh starts DRIVER               starts from damaged data folders and full disks; each must reach the title or
#                                       the screen that says why it cannot (needs sqlite3)
#   soak.sh damaged DRIVER COUNT        starts from a town whose preferences file is damaged in one page; the game
#                                       must start and keep every key that still reads, the level among them
#   soak.sh year DRIVER [DAYS]          a year of play in one run, a day at a time, claiming what each period gives;
#                                       the heap and resident memory of the last day must be within 10% of day 7's
set -euo pipefail
trial=$1 driver=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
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

# The year begins on a Monday, as a ranking week does, from a town at level 400 with every region, feature and social
# screen open, full of cats: signed in, with friends and a ranking of 40 players in the local cloud, and ten more each
# week.
year_start=2026-06-08T12:00:00Z
year_script() {
    local days=$1 level=150 day date
    printf '%s\n' 'wait window TitleWindow' 'wait not scene Boot' restart \
        'set save _progress._completedTutorialIndices [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20]' \
        "set save _progress._level $level" 'set save _town._unlockedRegionIndices [0,1,2,3,4,5,6,7,8]' \
        'set save _currency._coin 5000' 'set save _currency._freeGem 500' 'set save _profile._nickname "Ann"' \
        'set save _shop._shopSaveDataList [{"ShopIndex":33000,"PurchaseCount":1}]' \
        'wait window TitleWindow' 'wait not scene Boot' 'cloud account ann' 'account sign-in ann' \
        'wait account-result Success' 'tap 270 300' "play $level" 'wait document publicProfiles/@ann' \
        'cloud samples 40 --befriend ann --friends 5'
    # The levels up to 400 fill the town with as many cats as it holds, as a player of that level's would be.
    echo "play $((level = 400))"
    for ((day = 1; day <= days; day++)); do
        date=$(date -u -d "${year_start%T*} $day days" +%F)
        echo "# day $day, $date"
        # The player opens the game once a day; a new ranking week finds new players in it.
        echo 'device-clock 86400'
        [[ $(date -u -d "$date" +%u) != 1 ]] || echo 'cloud samples 10 --weeks 1'
        printf '%s\n' restart 'wait window TitleWindow' 'wait not scene Boot' 'tap 270 300' 'wait not window TitleWindow' 'run 3'
        year_claims "$day" "$date"
        # Two levels a day; seven on Tuesdays, when the pond's streak asks seven wins in a row within its day.
        for ((played = 0; played < ($(date -u -d "$date" +%u) == 2 ? 7 : 2); played++)); do echo "play $((level += 1))"; done
        year_checks "$day" "$date"
        year_ranking
        # The same screen each day: the town at rest, the ranking just closed.
        ((day < 7)) || printf '%s\n' 'run 2' 'dump memory'
    done
    printf '%s\n' 'expect heap within 10' 'expect resident within 10'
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
            'include rank-claim.inc if window TownRankCompleteWindow' \
            'expect save _townRank._townRankSeasons.0.RewardState == 2' \
            'expect save _townRank._townRankSeasons.0.ClaimedRank >= 1'
    elif ((dow == 2 && day > 7)); then
        printf '%s\n' 'expect not window TownRankCompleteWindow' 'expect save _townRank._townRankSeasons.0.RewardState == 2'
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

# year_rewards OUT DAYS: what the claims gave, from the purses that they printed before and after.
year_rewards() {
    python3 - "$@" <<'EOF'
import json, sys
from datetime import date, timedelta
weeks, seasons, purse, claim = [], [], None, None
for line in open(sys.argv[1]):
    if not line.startswith("{"):
        continue
    value = json.loads(line)
    if "_coin" in value:
        if claim:
            gained = {key.strip("_"): value[key] - purse[key] for key in value if value[key] != purse[key]}
            claim[1].append((claim[0], gained))
            claim = None
        purse = value
    elif "ClaimedRank" in value:
        claim = (f"{value['SeasonId']} at rank {value['ClaimedRank']}", weeks)
    elif "SeasonIndex" in value:
        claim = (f"the season before {value['SeasonIndex']}", seasons)
def total(claims):
    sums = {}
    for _, gained in claims:
        for key, amount in gained.items():
            sums[key] = sums.get(key, 0) + amount
    return ", ".join(f"{amount} {key}" for key, amount in sorted(sums.items())) or "nothing counted"
tuesdays = sum((date(2026, 6, 8) + timedelta(day)).isoweekday() == 2 for day in range(1, int(sys.argv[2]) + 1))
print(f"Ranking weeks claimed once each: {len(weeks)}: {total(weeks)}, besides objects, frames and themes")
for name, gained in weeks + seasons:
    print(f"  {name}: {gained}")
print(f"Pass seasons ended, each first reward claimed in the pass and the rest handed over once: {len(seasons)}: "
      f"{total(seasons)}")
print(f"Win streaks of seven wins, each paid once: {tuesdays}")
EOF
}

year_includes() {
    printf '%s\n' 'tap EnterButton' 'wait ConfirmWindow' 'tap ConfirmButton' >"$folder/rank-enter.inc"
    printf '%s\n' 'tap ButtonRoot/ButtonPrefab' 'wait TownVisitWindow' 'run 0.2' 'tap "BtnImage - Back"' 'wait MainWindow' \
        >"$folder/rank-visit.inc"
    printf '%s\n' 'tap Rank2/CellButton' 'wait TooltipBubbleWindow' 'include rank-visit.inc' >"$folder/rank-visit-2.inc"
    # Each claim prints the purse before and after it, and what it was for.
    printf '%s\n' 'wait tappable ClaimButton' 'dump save _currency' 'tap ClaimButton' \
        'wait not window TownRankCompleteWindow' 'run 1' 'dump save _townRank._townRankSeasons.0' 'dump save _currency' \
        >"$folder/rank-claim.inc"
    printf '%s\n' 'wait tappable TapToClaimButton' 'dump save _currency' 'tap TapToClaimButton' \
        'wait not window ClaimMissedRewardWindow' 'run 1' 'dump save _pass._passes.0' 'dump save _currency' \
        >"$folder/pass-missed.inc"
    printf '%s\n' 'run 1.5' 'tap SeasonPassGuideWindow/CloseButton' 'wait not window SeasonPassGuideWindow' \
        >"$folder/pass-guide.inc"
    printf '%s\n' 'run 1.5' 'tap WinStreakGuideWindow/CloseButton' 'wait not window GuideWindow' >"$folder/streak-guide.inc"
}

monkey_script() {
    if [[ -n $save ]]; then
        echo "load save $save"
    else
        ((seed % 3 == 0)) || echo "play $((seed % 3 * 9))"
        ((seed % 3 != 2)) || printf '%s\n' restart 'set save _currency._coin 900' 'set save _currency._freeGem 200'
    fi
    for ((made = 0; made < inputs; made += 250)); do printf '%s\n' 'monkey 250' 'play 1'; done
}

case $trial in
monkey)
    seed=$3 inputs=$4 save=${5:+$(realpath "$5")}
    monkey_script | "${drive[@]}" --seed "$seed" - 2>"$folder/log" || fail "Seed $seed failed."
    echo "Seed $seed: $inputs inputs, no fault."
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
year)
    days=${3:-365}
    year_includes && year_script "$days" >"$folder/script"
    # The allocator's per-thread caches would hold freed blocks that the count of memory in use leaves out.
    GLIBC_TUNABLES=glibc.malloc.tcache_count=0 "${drive[@]/2026-06-10T12:00:00Z/$year_start}" "$folder/script" \
        >"$folder/out" 2>"$folder/log" && held=yes || held=
    # The memory is dumped each day from the seventh on.
    grep '^{"heapBytes"' "$folder/out" | awk -v days="$days" '
        BEGIN {FS = "[:,}]"} {day = NR + 6}
        day == 7 || day == 30 || day == 90 || day == 180 || day == 365 || day == days {
            printf "day %d: heap %.2f MB in use of %.2f MB held, resident %.1f MB\n", day, $2 / 1e6, $8 / 1e6, $4 / 1e6}'
    year_rewards "$folder/out" "$days"
    [[ -n $held ]] || fail "The year stopped: $(tail -n 1 "$folder/log")"
    echo "$days days, each period's rewards claimed once; the heap and resident memory are within 10% of day 7's."
    ;;
*)
    sed -n '2,12s/^# //p' "$0" >&2
    exit 2
    ;;
esac
