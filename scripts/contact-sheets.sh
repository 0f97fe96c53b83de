#!/usr/bin/env bash
# contact-sheets.sh [FOLDER]: plays the script that walks every offered language through the main screens, and lays
# each language's screenshots side by side in FOLDER/sheet-CODE.png, to be looked at one by one.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
folder=$(realpath -m "${1:-$root/build/dev/contact-sheets}")
"$root/scripts/play-test.sh" "$root/build/dev/quiltmoor-drive" "$root/tests/play/languages/every-language.play" "$folder" \
    >"$folder.log" 2>&1 || { tail -5 "$folder.log"; exit 1; }
cd "$folder"
for settings in *-settings.png; do
    code=${settings%-settings.png}
    montage "$code"-{title,town,settings,shop,codex,cats,cat,event,friends,search,invite,mailbox,puzzle,result}.png \
        -tile 7x2 -geometry 270x480+4+4 \
        "sheet-$code.png"
    echo "$folder/sheet-$code.png"
done
