# Shared by the scripts that measure the real game in a window, which source it after setting up an array `pids` of
# the processes to end on exit.

# start_virtual_display WIDTHxHEIGHT: starts a virtual display of that size with a window manager on it, and points
# DISPLAY at it.
start_virtual_display() {
    local displays number
    exec {displays}<> <(:)
    Xvfb -displayfd "$displays" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    read -r -u "$displays" number
    export DISPLAY=:$number
    openbox >/dev/null 2>&1 &
    pids+=($!)
}
