#!/usr/bin/env bash
# contact-sheets.sh [AREA ...]: plays each area's script, tests/play/languages/AREA.play (every area when none is
# named), on a 9:16 and a 9:21 screen, into FOLDER/AREA-WxH/, and lays each language's screenshots side by side, in the
# order they were taken, in FOLDER/sheet-AREA-WxH-CODE.png, to be looked at one by one. FOLDER is $SHEETS, or
# build/dev/contact-sheets. An area's screenshots are named {language}-NAME.png.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$(realpath -m "${SHEETS:-$root/build/dev/contact-sheets}")
scripts=$root/tests/play/languages
sizes=(540x960 540x1260)

areas=("$@")
if ((${#areas[@]} == 0)); then
    for script in "$scripts"/*.play; do areas+=("$(basename "$script" .play)"); done
fi
for area in "${areas[@]}"; do
    [[ -f $scripts/$area.play ]] || { echo "No area '$area': there is no $scripts/$area.play" >&2; exit 1; }
done

mkdir -p "$folder"
failed=0
for area in "${areas[@]}"; do
    # The two sizes play side by side, each in its own process.
    pids=()
    for size in "${sizes[@]}"; do
        "$root/scripts/play-test.sh" "$root/build/dev/quiltmoor-drive" "$scripts/$area.play" "$folder/$area-$size" \
            --size "$size" >"$folder/$area-$size.log" 2>&1 &
        pids+=($!)
    done
    for i in "${!sizes[@]}"; do
        played=$folder/$area-${sizes[i]}
        if ! wait "${pids[i]}"; then
            failed=1
            echo "$area at ${sizes[i]} failed; the sheets show what it took. From $played.log:" >&2
            tail -5 "$played.log" >&2
        fi
        width=${sizes[i]%x*} height=${sizes[i]#*x}
        # Each language in the order of its first screenshot, each screenshot in the order taken.
        mapfile -t shots < <(cd "$played" && find . -maxdepth 1 -name '*-*.png' -printf '%T@ %f\n' | sort -n | cut -d' ' -f2)
        codes=() of=()
        for shot in "${shots[@]}"; do
            [[ $shot =~ ^(zh-[A-Z]+|[a-z]+)- ]] && code=${BASH_REMATCH[1]} || code=other
            of+=("$code")
            [[ " ${codes[*]} " == *" $code "* ]] || codes+=("$code")
        done
        for code in "${codes[@]}"; do
            mine=()
            for j in "${!shots[@]}"; do [[ ${of[j]} == "$code" ]] && mine+=("$played/${shots[j]}"); done
            columns=$((${#mine[@]} < 7 ? ${#mine[@]} : 7))
            sheet=$folder/sheet-$area-${sizes[i]}-$code.png
            montage "${mine[@]}" -tile "${columns}x" -geometry "$((width / 2))x$((height / 2))+4+4" "$sheet"
            echo "$sheet"
        done
    done
done
exit $failed
