# Shared by the scripts that measure the real game in a window. Each keeps an array `pids` of the processes to end on
# exit, set up before it starts the display.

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

# button_at BUTTONS HEIGHT END [SKIP]: "X Y" in the window, from its top at HEIGHT, of the first button in BUTTONS (the
# driver's `dump buttons`) whose path ends in END and does not hold SKIP; fails, printing nothing, where none does.
button_at() {
    python3 -c '
import json, sys
buttons, height, end, skip = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
for line in open(buttons):
    if line.startswith("[{\"name\""):
        for button in json.loads(line):
            if button["path"].endswith(end) and not (skip and skip in button["path"]):
                print(button["x"], height - button["y"]); sys.exit()
sys.exit(1)' "$1" "$2" "$3" "${4-}"
}
