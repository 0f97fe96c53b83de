#!/usr/bin/env bash
# Fails when a layer includes one above it, or when anything but the engine and the platform sees a system library.
set -u
cd "$(dirname "$0")/../src" || exit 1

status=0
forbid() {
    local pattern=$1
    shift
    if grep -rnsE "^#include $pattern" "$@" | sed 's/$/  <- error: not allowed in this layer/' | grep .; then
        status=1
    fi
}

game=(analytics backend logic app puzzle town events ui)
above=$(IFS='|' && echo "${game[*]}")
for layer in data framework engine platform core; do
    forbid "\"($above)/" "$layer"
    above+="|$layer"
done
forbid '<(SDL|GLES|EGL|AL/|sqlite3|curl/)' core framework data "${game[@]}"
exit $status
