#!/usr/bin/env bash
# same-seed.sh DRIVER FOLDER: two new players with the same seed and clock end with the same save.
set -eu
driver=$1 folder=$2
plays=$(cd "$(dirname "$0")/../../play" && pwd)
rm -rf "$folder"
for run in 1 2; do
    mkdir -p "$folder/$run"
    cd "$folder/$run"
    printf 'include %s/title.inc\nplay 6\nrun 20\ndump save\n' "$plays" |
        "$driver" --data-dir data --seed 3 --clock 2026-06-10T12:00:00Z - >save.json 2>log
done
[[ -s $folder/1/save.json ]] && cmp "$folder/1/save.json" "$folder/2/save.json"
