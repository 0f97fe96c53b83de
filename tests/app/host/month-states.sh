#!/usr/bin/env bash
# month-states.sh FOLDER: a part of the month refuses, naming the file, a state that it cannot open in, and a part that
# fails says why: the driver's failing line, or the claims check's own finding. Another program stands in for the driver.
# The script runs from another working folder than the project's, and finds its tables there too.
set -u
soak=$(cd "$(dirname "$0")/../../../scripts" && pwd)/soak.sh
folder=$1
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"
failures=0

# ends "WHAT IT SAYS" [ENV...]: a part from day 1 of the states must fail, its last line saying so.
ends() {
    local says=$1 code
    shift
    env STATES="$folder/states" "$@" "$soak" year "$folder/driver" 30 1 7 >out 2>err
    code=$?
    if ((code != 1)) || ! tail -n 1 err | grep -qF -- "$says"; then
        echo "FAILED: exit $code, and no '$says' at the end of:" && tail -n 3 err
        failures=$((failures + 1))
    fi
}

printf '#!/bin/sh\necho "quiltmoor-drive: -:3: no such window" >&2\nexit 1\n' >driver
chmod +x driver
state=$folder/states/day-1
ends "No state that day 1 opens in"
mkdir -p "$state/data"
ends "$state/clock is missing."
: >"$state/clock"
ends "$state/clock is empty."
echo 2026-13-01T00:00:00Z >"$state/clock"
ends "$state/clock holds '2026-13-01T00:00:00Z', which is not an instant."
echo 2026-06-09T12:00:00.0000000Z >"$state/clock"
ends "$state/out is missing."
mkdir "$state/out"
ends "$state/out is a folder, not a file."
rmdir "$state/out"
: >"$state/out"
ends "$state/out is empty."
echo '"day 0 2026-06-08"' >"$state/out"
ends "$state/data/preferences.db is missing."
: >"$state/data/preferences.db"
ends "$state/sources is missing"
echo "commit 0000000 with changes none" >"$state/sources"
ends "$state/sources says commit 0000000 with changes none, but this tree is at commit "
ours=$(sed -n 's/.*but this tree is at \(.*\)\.$/\1/p' err)
ends "The sources that play cannot be told" GIT_DIR=/nowhere

# From the state of these sources, the part plays.
echo "$ours" >"$state/sources"
ends "The play stopped: quiltmoor-drive: -:3: no such window"
printf '#!/bin/sh\necho %s\n' "'[{\"SeasonId\":\"2026-W24\",\"RewardState\":2,\"ClaimedRank\":0}]'" >driver
ends "The claims check failed: A ranking claim claimed ['2026-W24']"

# The instants read from the tables, as every start but a new one's reads the events that run then.
if ! "$soak" clocks >clocks 2>err || (($(wc -l <clocks) < 10)); then
    echo "FAILED: the clocks were not read from the tables:" && cat clocks err
    failures=$((failures + 1))
fi
exit $((failures > 0))
