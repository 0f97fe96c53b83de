#!/usr/bin/env bash
# Installs what is missing, builds Quiltmoor and starts it. Options go to the game; --build-only stops before that.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
source "$root/scripts/setup.sh"
bin=$root/build/release

install_missing_packages
if [[ ${1-} == --build-only ]]; then
    build release quiltmoor quiltmoor-drive quiltmoor-bench quiltmoor-cloud
elif [[ -n ${DISPLAY-}${WAYLAND_DISPLAY-} || " $* " =~ \ (-h|--help|--version)\  ]]; then
    build release quiltmoor
    exec "$bin/quiltmoor" "$@"
else
    build release quiltmoor-drive
    echo "There is no display, so the opening is played off screen."
    folder=$root/build/opening
    rm -rf "$folder"
    mkdir -p "$folder"
    [[ " $*" == *" --data-dir"* ]] || set -- --data-dir data "$@"
    (cd "$folder" && "$bin/quiltmoor-drive" "$@" "$root/tests/play/opening.play")
    echo "The screenshots are in $folder"
fi
