#!/usr/bin/env bash
# bad-starts.sh GAME DRIVER FOLDER: each start that cannot work must say why in one line and fail, leaving the save as it
# was; a start-up that fails on the way shows why, and where the data folder is.
set -u
game=$1 driver=$2 folder=$3
rm -rf "$folder"
mkdir -p "$folder/data" "$folder/bare"
cd "$folder"
echo "a save" >save
cp save data/preferences.db
touch file
cp "$game" bare/quiltmoor
failures=0
# The default data folder, which no refused start may touch either.
export XDG_DATA_HOME=$PWD/home
# What a sanitizer build might say of the memory at exit is not the game's line; the play tests look for leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# refuses WHY COMMAND...: runs the command with no display and checks its exit code and its standard error.
refuses() {
    local why=$1 code
    shift
    # A game that starts after all is stopped, so that it fails here rather than hangs.
    timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" >out 2>err </dev/null
    code=$?
    if ((code == 0)) || [[ -s out || $(wc -l <err) != 1 ]] || ! grep -q "^quiltmoor: .*$why" err; then
        echo "FAILED: $* (exit $code, wanted one line about '$why'):" && cat out err
        failures=$((failures + 1))
    fi
}

refuses "--fullscreen" "$game" --data-dir data --fullscreen
refuses "--size" "$game" --data-dir data --size 540
refuses "--data-dir" "$game" --data-dir ''
refuses "--cloud" "$game" --data-dir data --cloud ''
refuses "--cloud" "$game" --data-dir data --cloud /dev/null
refuses "--cloud" "$game" --data-dir data --cloud data
refuses "--language" "$game" --data-dir data --language zz
refuses "cannot write" "$game" --data-dir file/data
refuses "assets are missing" bare/quiltmoor --data-dir data
refuses "another game" flock data/lock "$game" --data-dir data
refuses "no display" "$game" --data-dir data

# stops WHY FOLDER [LIMIT]: booting off screen on that data folder, with files up to LIMIT blocks, must end on the screen
# that names the folder and the reason, and fail unless the script expects the error.
stops() {
    local why=$1 data=$PWD/$2 limit=${3-unlimited} code
    # The expectation stands for the failure of the second try too.
    printf '%s\n' "expect error $why" "run 3" "expect text FolderText $data" "tap TryAgainButton" "run 3" \
        "expect text FolderText $data" >stops.play
    echo "run 3" >runs.play
    for script in stops.play runs.play; do
        # Over the limit a write fails rather than ends the game, as on a full disk.
        (trap '' XFSZ && ulimit -f "$limit" && exec timeout 60 "$driver" --data-dir "$data" "$script") 2>&1 </dev/null |
            tail -n 1 >err
        code=${PIPESTATUS[0]}
        if [[ $script == stops.play ]]; then ok=$((code == 0)); else ok=$((code != 0)); fi
        if ((!ok)) || ! grep -q "$why" err; then
            echo "FAILED: booting on $2 with $script (exit $code, wanted '$why'):" && cat "$script" err
            failures=$((failures + 1))
        fi
    done
}

mkdir -p folder-store/preferences.db full-disk
stops "preferences.db cannot be read: unable to open" folder-store
stops "preferences.db cannot be read: disk I/O error" full-disk 2
# A table that would take writes and give back older ones, or none.
mkdir -p other-table
sqlite3 other-table/preferences.db 'CREATE TABLE preferences (value, key)'
stops "preferences.db cannot be read: its table is not one" other-table

if ! cmp -s save data/preferences.db || [[ -e data/cloud.db || -e home ]]; then
    echo "FAILED: the data folder was written to:" && ls -lR data home
    failures=$((failures + 1))
fi
exit $((failures > 0))
