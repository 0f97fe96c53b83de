#!/usr/bin/env bash
# play-test.sh DRIVER SCRIPT FOLDER [DRIVER OPTION...]: plays a script as a new player, leaving its data and
# screenshots in FOLDER. The options go to the driver after its own, as --size 540x1260.
set -eu
# Freed blocks in the allocator's per-thread caches count as in use, which would read as a growing heap.
export GLIBC_TUNABLES=glibc.malloc.tcache_count=0
driver=$1 script=$2 folder=$3
shift 3
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"
exec "$driver" --data-dir data --seed 1 --clock 2026-06-10T12:00:00Z "$@" "$script"
