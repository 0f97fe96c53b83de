#!/usr/bin/env python3
"""Presses cats in the real game, in a window on a virtual display, as a finger would, and counts those that come up.

On the board, the cat is pressed where it is drawn as the finger lands (its body, read from the game's debug log of
the frame just drawn) while it sits, walks and paws at an arrow, and dragged away; it counts when the cat is carried.
In the town, a cat that walks or sits on a piece of furniture is pressed where it is drawn and held still past the
pick-up hold; it counts when the cat is lifted. Each round starts from a fresh save made by the driver, so that the
happiness that repeated lifts of one cat cost is the only thing that carries over within a round.

Needs a release build of quiltmoor and quiltmoor-drive, and Xvfb, openbox and xdotool.
  scripts/cat-presses.py [--board N] [--town N] [--sizes 540x1260,720x1280] [--levels 8,60]
"""
import argparse
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = os.path.join(ROOT, "build/release/quiltmoor")
DRIVE = os.path.join(ROOT, "build/release/quiltmoor-drive")

BOARD_LINE = re.compile(r"\[LevelCatController\] (\w+) drawn at((?: -?\d+ -?\d+)+)")
# The points that the log gives: the middle of the head, of the body, and the front paw.
PARTS = ("head", "body", "paw")
TOWN_LINE = re.compile(r"\[TownCatInputHandler\] cats drawn at(.*)")
# What the board cat does, as the log names it, by what a player sees.
BOARD_KINDS = {"sitting": {"Idle", "Sleeping", "LevelClear"}, "walking": {"Walking", "Running", "TouchingArrow"},
               "pawing": {"Pawing"}}
# What a town cat does: on its way, or seated on a piece of furniture.
TOWN_KINDS = {"walking": {"Move"}, "seated": {"Interaction"}, "any": {"Move", "Interaction", "Idle"}}


def xdo(*arguments):
    subprocess.run(["xdotool", *map(str, arguments)], check=False)


class Display:
    def __enter__(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1600x24", "-nolisten",
                                      "tcp"], pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = os.read(read, 16).decode().strip()
        os.close(read)
        os.environ["DISPLAY"] = ":" + number
        self.openbox = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        return self

    def __exit__(self, *_):
        for process in (self.openbox, self.xvfb):
            process.terminate()
            process.wait()


class Game:
    """The game on a fresh save at that level, shown at that size, its debug log in a file."""
    running = []

    def __init__(self, folder, size, level):
        self.width, self.height = size
        self.folder = tempfile.mkdtemp(dir=folder)
        script = os.path.join(self.folder, "make.play")
        with open(script, "w") as out:
            out.write(f"resize {self.width} {self.height}\nplay {level}\ndump buttons\n")
        dump = subprocess.run([DRIVE, "--data-dir", os.path.join(self.folder, "save"), script], capture_output=True,
                              text=True, check=True).stdout
        self.buttons = {}
        for line in dump.splitlines():
            if line.startswith('[{"name"'):
                for button in json.loads(line):
                    self.buttons[button["path"]] = (button["x"], self.height - button["y"])
        self.log_path = os.path.join(self.folder, "log")
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen(
            [GAME, "--size", f"{self.width}x{self.height}", "--language", "en", "--log", "debug", "--log-cat-points",
             "--data-dir", os.path.join(self.folder, "save")], stdout=self.log, stderr=subprocess.STDOUT,
            env=dict(os.environ, ALSOFT_DRIVERS="null"))
        Game.running.append(self.process)
        self.window = None
        while not self.window:
            time.sleep(1)
            found = subprocess.run(["xdotool", "search", "--pid", str(self.process.pid)], capture_output=True,
                                   text=True).stdout.split()
            self.window = found[-1] if found else None
        self.reader = open(self.log_path, errors="replace")
        self.lines = []

    def stop(self):
        Game.running.remove(self.process)
        self.process.terminate()
        self.process.wait()
        self.log.close()

    def button(self, ending):
        return next(place for path, place in self.buttons.items() if path.endswith(ending))

    def tap(self, x, y):
        xdo("mousemove", "--window", self.window, int(x), int(y), "click", "1")

    def read(self):
        """The lines written since the last read."""
        text = self.reader.read()
        self.lines = text.splitlines()
        return self.lines

    def last(self, pattern):
        """The last line of the log matching the pattern, reading what is new; None when nothing new matches."""
        for line in reversed(self.read()):
            if match := pattern.search(line):
                return match
        return None

    def start_town(self):
        time.sleep(6)
        self.tap(self.width / 2, self.height * 0.6)  # Tap to start
        time.sleep(5)

    def start_level(self):
        self.start_town()
        self.tap(*self.button("MainWindow/Bottom/PlayEntry/PlayButton"))
        # A player goes for the cat as soon as the board shows, while the view still settles.
        time.sleep(1)


def wait_for(game, pattern, accept, seconds):
    """The first fresh line of the pattern that the test accepts, within that time."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        match = game.last(pattern)
        if match and (found := accept(match)):
            return found
        time.sleep(0.01)
    return None


def press_board_cat(game, kind):
    """Presses the board cat where it is drawn once it does that, and drags it; None when it never did."""
    def accept(match):
        numbers = list(map(int, match.group(2).split()))
        points = list(zip(PARTS, numbers[0::2], numbers[1::2]))
        inside = all(0 < x < game.width and game.height * 0.12 < y < game.height * 0.88 for _, x, y in points)
        return (match.group(1), random.choice(points)) if match.group(1) in BOARD_KINDS[kind] and inside else None

    found = wait_for(game, BOARD_LINE, accept, 15)
    if not found:
        return None
    state, (part, x, y) = found
    state = f"{state}, {part}"
    xdo("mousemove", "--window", game.window, x, y, "mousedown", "1")
    time.sleep(0.05)
    way = -1 if y > game.height / 2 else 1
    for step in range(1, 7):
        xdo("mousemove", "--window", game.window, x, y + way * step * 20)
        time.sleep(0.03)
    xdo("mouseup", "1")
    time.sleep(0.3)
    said = game.read()
    pressed = [line for line in said if "[LevelCatController] pressed" in line]
    carried = any("[LevelCatController] carried" in line for line in said)
    return state, x, y, carried, pressed[0] if pressed else "no press reached the cat"


def town_cats(match):
    cats = []
    for entry in match.group(1).split():
        fields = entry.split(":")
        # A line read while the game still writes it ends short.
        if len(fields) < 4 or len(fields) % 2 or not all(re.fullmatch(r"-?\d+", n) for n in fields[2:]):
            continue
        name, state, *numbers = fields
        numbers = list(map(int, numbers))
        cats.append((name, state, list(zip(PARTS, numbers[0::2], numbers[1::2]))))
    return cats


def press_town_cat(game, kind, lifted_at):
    """Holds a finger still on a town cat doing that, where it is drawn; None when none did."""
    def accept(match):
        choices = [cat for cat in town_cats(match)
                   if cat[1] in TOWN_KINDS[kind] and cat[2] and time.time() - lifted_at.get(cat[0], 0) > 2 and
                   all(0.06 * game.width < x < 0.94 * game.width and 0.2 * game.height < y < 0.75 * game.height
                       for _, x, y in cat[2])]
        if not choices:
            return None
        name, state, points = random.choice(choices)
        return name, state, random.choice(points)

    found = wait_for(game, TOWN_LINE, accept, 8)
    if not found:
        return None
    name, state, (part, x, y) = found
    state = f"{state}, {part}"
    xdo("mousemove", "--window", game.window, x, y, "mousedown", "1")
    time.sleep(0.3)
    said = game.read()
    xdo("mousemove", "--window", game.window, x + 30, y)
    time.sleep(0.1)
    xdo("mouseup", "1")
    time.sleep(0.5)
    said += game.read()
    lifted_at[name] = time.time()
    pressed = [line for line in said if "[TownCatInputHandler] pressed" in line or
               "[TownPointerInputSystem] pressed" in line]
    # Lifted, and drawn in the air.
    lifted = any(f"[TownCatInputHandler] lifted {name}" in line for line in said) and any(
        f" {name}:Dragging:" in line for line in said if "cats drawn at" in line)
    if pressed and not lifted:
        pressed += [line for line in said if "drawn at" not in line and line not in pressed]
    return f"{name} {state}", x, y, lifted, " / ".join(pressed) if pressed else "no press reached the town"


def board(folder, size, levels, count):
    carried, misses, kinds = 0, [], list(BOARD_KINDS)
    done = 0
    while done < count:
        for level in levels:
            game = Game(folder, size, level)
            game.start_level()
            tries = 0
            while done < count and tries < count // len(levels) + 2:
                tries += 1
                result = press_board_cat(game, kinds[done % len(kinds)])
                if result is None:
                    break
                done += 1
                carried += result[3]
                if not result[3]:
                    misses.append(f"level {level} {result[0]} at {result[1]} {result[2]}: {result[4]}")
                time.sleep(random.uniform(0.2, 2))
            game.stop()
            if done >= count:
                break
    return carried, done, misses


def town(folder, size, level, count):
    lifted, misses, done, kinds, lifted_at = 0, [], 0, list(TOWN_KINDS), {}
    game = Game(folder, size, level)
    game.start_town()
    failures, covered = 0, 0
    while done < count and failures < 10:
        # Walking and seated cats in turn, and whichever shows when neither does for a while.
        result = press_town_cat(game, kinds[done % 2], lifted_at) or press_town_cat(game, "any", lifted_at)
        if result is None:
            failures += 1
            continue
        if "not on the town" in result[4]:
            # Something drawn over the town, as a bubble, took the finger: not a press on the cat.
            covered += 1
            continue
        done += 1
        lifted += result[3]
        if not result[3]:
            misses.append(f"{result[0]} at {result[1]} {result[2]}: {result[4]}")
    if covered:
        misses.append(f"and {covered} more presses landed on something drawn over the cat, and are not counted")
        time.sleep(random.uniform(0.5, 1.5))
    game.stop()
    return lifted, done, misses


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--board", type=int, default=100, help="presses on the board cat at each size")
    parser.add_argument("--town", type=int, default=100, help="presses on town cats at each size")
    parser.add_argument("--sizes", default="540x1260,720x1280")
    parser.add_argument("--levels", default="8,9", help="the levels whose board cat is pressed")
    parser.add_argument("--town-level", type=int, default=8, help="the level of the town whose cats are pressed")
    arguments = parser.parse_args()
    for tool in ("Xvfb", "openbox", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: apt-get install xvfb openbox xdotool")
    folder = tempfile.mkdtemp()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        with Display():
            for size in arguments.sizes.split(","):
                shape = tuple(map(int, size.split("x")))
                if arguments.board:
                    got, done, misses = board(folder, shape, list(map(int, arguments.levels.split(","))),
                                              arguments.board)
                    print(f"{size} board cat: {got} of {done} presses carried it")
                    for miss in misses:
                        print("  missed:", miss)
                if arguments.town:
                    got, done, misses = town(folder, shape, arguments.town_level, arguments.town)
                    print(f"{size} town cats: {got} of {done} presses held still lifted the cat")
                    for miss in misses:
                        print("  missed:", miss)
                sys.stdout.flush()
    finally:
        for process in Game.running:
            process.terminate()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
