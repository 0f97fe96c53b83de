#!/usr/bin/env bash
# The long trials, which CI has no time for.
#   soak.sh monkey DRIVER SEED INPUTS [SAVE.json]
#                                       random input; the seed also chooses a new, an advanced or a rich save,
#                                       unless a save is given, such as tests/fuzz/SaveFuzz/every-field.json
#   soak.sh kill DRIVER COUNT           SIGKILL at random moments of play; the save must load and never go back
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
*)
    sed -n '2,6s/^# //p' "$0" >&2
    exit 2
    ;;
esac
