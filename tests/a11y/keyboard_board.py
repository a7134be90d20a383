"""What the tests that play the real window by keys share: the board read through the accessibility
bus, its cells' names, the waits, the keys, and a player that makes for lines of five.

Imported by play_by_keys.py and orca_plays.py, which run inside a test's own X server and buses.
"""

import re
import subprocess
import time

import pyatspi

TITLE = "Orbillo 2.00"
COLORS = ["red", "green", "blue", "brown", "magenta", "yellow", "light blue"]
CELL = re.compile(r"^Row ([1-9]), column ([1-9]): (empty|(%s) ball(, selected)?)$" % "|".join(COLORS))
START = time.monotonic()


class Failure(Exception):
    pass


def step(text):
    print(f"[{time.monotonic() - START:5.1f}s] {text}", flush=True)


# The application once found, which the caller sets. Its objects' names and states are read
# afresh each time, never from what an earlier reading kept.
APP = None


def wait_for(what, condition, seconds=30):
    """The condition's first true answer, asked again and again for a bounded time."""
    deadline = time.monotonic() + seconds
    while True:
        if APP is not None:
            APP.clear_cache()
        try:
            answer = condition()
        except Exception:  # an object that went away while it was read
            answer = None
        if answer:
            return answer
        if time.monotonic() > deadline:
            raise Failure(f"no {what} within {seconds} s")
        time.sleep(0.1)


def states(obj):
    return obj.getState()


def has(obj, state):
    return states(obj).contains(state)


def find(root, predicate):
    found = []

    def walk(obj, depth):
        if obj is None or depth > 12:
            return
        if predicate(obj):
            found.append(obj)
        for i in range(obj.childCount):
            walk(obj.getChildAtIndex(i), depth + 1)

    walk(root, 0)
    return found


def the_app():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "io.orbillo.Orbillo":
            return app
    return None


def action_names(obj):
    actions = obj.queryAction()
    return [actions.getName(k).lower() for k in range(actions.nActions)]


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "30", *names], check=True)


class Board:
    """The table of the main window, read through its cells."""

    def __init__(self, table):
        self.table = table

    def cell(self, square):
        return self.table.queryTable().getAccessibleAt(square // 9, square % 9)

    def names(self):
        self.table.clear_cache()
        return [self.cell(i).name for i in range(81)]

    def colors(self):
        colors = []
        for name in self.names():
            match = CELL.match(name)
            if not match:
                raise Failure(f"a cell reads {name!r}")
            colors.append(COLORS.index(match.group(4)) if match.group(4) else -1)
        return colors

    def focused(self):
        return [i for i in range(81) if has(self.cell(i), pyatspi.STATE_FOCUSED)]


def reachable(colors, start):
    seen, queue = {start}, [start]
    for square in queue:
        row, col = divmod(square, 9)
        for r, c in ((row - 1, col), (row + 1, col), (row, col - 1), (row, col + 1)):
            there = r * 9 + c
            if 0 <= r < 9 and 0 <= c < 9 and there not in seen and colors[there] < 0:
                seen.add(there)
                queue.append(there)
    return [s for s in queue if s != start]


WEIGHT = [0, 1, 8, 64, 512, 1 << 40]


def promise(colors):
    """How near the board is to a line: runs of five that hold one colour alone, the fuller the
    steeply better; the same player that the package test plays with the mouse."""
    total = 0
    for row in range(9):
        for col in range(9):
            for dr, dc in ((0, 1), (1, 0), (1, 1), (1, -1)):
                if not (0 <= row + 4 * dr < 9 and 0 <= col + 4 * dc < 9):
                    continue
                run = [colors[(row + k * dr) * 9 + col + k * dc] for k in range(5)]
                kinds = {c for c in run if c >= 0}
                if len(kinds) <= 1:
                    total += WEIGHT[sum(1 for c in run if c >= 0)]
    return total


def pick_move(colors):
    best, best_promise = None, -1
    for source in range(81):
        if colors[source] < 0:
            continue
        for target in reachable(colors, source):
            after = list(colors)
            after[target], after[source] = after[source], -1
            value = promise(after)
            if value > best_promise:
                best, best_promise = (source, target), value
    return best


def walk_mark(board, target):
    """Arrow keys from the focused cell to the target, one at a time, each step seen in the tree
    before the next is pressed."""
    deadline = time.monotonic() + 60
    while True:
        here = wait_for("a focused cell", lambda: board.focused())
        if here == [target]:
            return
        if len(here) != 1 or time.monotonic() > deadline:
            raise Failure(f"the focus is on {here}, not on square {target}")
        row, col = divmod(here[0], 9)
        trow, tcol = divmod(target, 9)
        arrow = ("Down" if trow > row else "Up" if trow < row else
                 "Right" if tcol > col else "Left")
        key(arrow)
        wait_for(f"the focus off square {here[0]}", lambda: board.focused() != here, 20)


def press_square(board, square):
    walk_mark(board, square)
    key("space")


