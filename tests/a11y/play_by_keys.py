"""Reads the real window through the accessibility bus and plays it by keys alone.

Run by keyboard_tree_test.sh inside its own X server and session bus; the program is already up.
usage: play_by_keys.py PROBE SHOT_FOLDER
"""

import re
import subprocess
import sys
import time

import pyatspi

PROBE, OUT = sys.argv[1], sys.argv[2]
TITLE = "Orbillo 2.00"
COLORS = ["red", "green", "blue", "brown", "magenta", "yellow", "light blue"]
CELL = re.compile(r"^Row ([1-9]), column ([1-9]): (empty|(%s) ball(, selected)?)$" % "|".join(COLORS))


class Failure(Exception):
    pass


def step(text):
    print(f"[{time.monotonic() - START:5.1f}s] {text}", flush=True)


# The application once found. Its objects' names and states are read afresh each time, never
# from what an earlier reading kept.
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


def shot(name):
    path = f"{OUT}/{name}.png"
    subprocess.run(["import", "-window", "root", path], check=True)
    return path


def probe(*args):
    return subprocess.run([PROBE, *map(str, args)], check=True, capture_output=True,
                          text=True).stdout.strip()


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


def check_tree(app, board, frame):
    names = board.names()
    for i, name in enumerate(names):
        match = CELL.match(name)
        if not match:
            raise Failure(f"cell {i} reads {name!r}")
        if (int(match.group(1)) - 1, int(match.group(2)) - 1) != divmod(i, 9):
            raise Failure(f"cell {i} reads {name!r}: the wrong row or column")
        cell = board.cell(i)
        if cell.getRole() != pyatspi.ROLE_TABLE_CELL:
            raise Failure(f"cell {i} is a {cell.getRoleName()}")
        if "press" not in action_names(cell):
            raise Failure(f"cell {i} has no press action")
    balls = [n for n in names if not n.endswith("empty")]
    if len(balls) != 5:
        raise Failure(f"a new game shows {len(balls)} balls: {balls}")
    step(f"81 cells, 5 balls: {'; '.join(balls)}")

    previews = sorted(find(frame, lambda o: o.name.startswith("Next ball ")), key=lambda o: o.name)
    spoken = [p.name for p in previews]
    pattern = re.compile(r"^Next ball [123]: (%s)$" % "|".join(COLORS))
    if len(spoken) != 3 or not all(pattern.match(s) for s in spoken):
        raise Failure(f"the preview reads {spoken}")
    step(f"preview: {spoken}")

    score = find(frame, lambda o: o.name == "Score" and o.getRole() == pyatspi.ROLE_LABEL)
    if len(score) != 1:
        raise Failure(f"{len(score)} labels named Score")
    return score[0]


def score_value(score):
    return int(score.queryValue().currentValue)


def main():
    global APP
    app = APP = wait_for("application io.orbillo.Orbillo on the bus", the_app)
    frame = wait_for("main frame", lambda: (find(app, lambda o: o.getRole() == pyatspi.ROLE_FRAME
                                                   and o.name == TITLE) or [None])[0])
    table = wait_for("board table", lambda: (find(frame, lambda o: o.getRole() == pyatspi.ROLE_TABLE
                                                  and o.name == "Board") or [None])[0])
    if table.queryTable().nRows != 9 or table.queryTable().nColumns != 9:
        raise Failure("the board is not a table of 9 by 9")
    board = Board(table)
    score = check_tree(app, board, frame)
    step(f"score label named Score, value {score_value(score)}")
    if score_value(score) != 0:
        raise Failure(f"a new game's score reads {score_value(score)}")

    # The board has the keys from the start; its middle square is the one they act on.
    wait_for("the board's focus", lambda: has(table, pyatspi.STATE_FOCUSED))
    wait_for("focus on the middle square", lambda: board.focused() == [40])
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{TITLE}$"],
                            check=True, capture_output=True, text=True).stdout.split()[0]
    geometry = subprocess.run(["xwininfo", "-id", window], check=True, capture_output=True,
                              text=True).stdout
    wx, wy, ww, wh = (int(re.search(p, geometry).group(1)) for p in (
        r"Absolute upper-left X:\s+(-?\d+)", r"Absolute upper-left Y:\s+(-?\d+)",
        r"\n\s*Width:\s+(\d+)", r"\n\s*Height:\s+(\d+)"))
    left, top = map(int, probe("board", shot("start"), wx, wy, ww, wh).split())

    # No mark before a key: the middle square looks as a mouse player sees it. A key shows
    # the mark where it goes, and a click puts it away again.
    colors = board.colors()
    plain = probe("square", f"{OUT}/start.png", left, top, 41)
    key("Right")
    wait_for("focus on square 41", lambda: board.focused() == [41])
    marked = wait_for("the mark on square 41", lambda: (
        probe("square", shot("marked"), left, top, 41) != plain and
        probe("square", f"{OUT}/marked.png", left, top, 41)))
    step(f"the mark shows on square 41 ({plain} -> {marked})")
    empty = next(s for s in range(81) if colors[s] < 0 and s != 41)
    x, y = left + (empty % 9) * 41 + 20, top + (empty // 9) * 41 + 20
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)
    wait_for("the mark gone after a click", lambda: probe("square", shot("clicked"), left, top,
                                                          41) == plain)
    step(f"a click on empty square {empty} put the mark away")

    # Moves by keys alone, each towards a line of five, until one scores: the ball is selected
    # and says so, then stands on its new square in the tree and on the screen.
    moves = 0
    while score_value(score) == 0:
        if moves == 40:
            raise Failure("no line in 40 moves")
        colors = board.colors()
        source, target = pick_move(colors)
        color = COLORS[colors[source]]
        press_square(board, source)
        selected = f"{color} ball, selected"
        wait_for(f"square {source} selected", lambda: board.cell(source).name.endswith(selected)
                 and has(board.cell(source), pyatspi.STATE_SELECTED))
        press_square(board, target)
        moves += 1
        # The selection ends with the move; balls may arrive anywhere, the square just left
        # too, and a line empties its squares again.
        wait_for(f"the move {source} -> {target}", lambda: dialog_up(app) or not any(
            name.endswith(", selected") for name in board.names()), 30)
        if moves == 1:
            if not board.cell(target).name.endswith(f": {color} ball"):
                raise Failure(f"after {source} -> {target} square {target} reads "
                              f"{board.cell(target).name!r}")
            seen = sorted(map(int, probe("balls", shot("moved"), left, top).split()))
            told = [i for i, c in enumerate(board.colors()) if c >= 0]
            if seen != told:
                raise Failure(f"the screen shows balls on {seen}, the tree on {told}")
            step(f"move {source} -> {target} by keys: the tree and the screen agree")
        if dialog_up(app):
            break
    step(f"{moves} move(s) by keys; score {score_value(score)}")

    # The first points beat the empty list: the name dialog asks, and is answered by keys.
    dialog = wait_for("name dialog", lambda: dialog_up(app), 60)
    field = wait_for("labelled text field", lambda: (find(dialog, lambda o: o.getRole() ==
                                                          pyatspi.ROLE_TEXT) or [None])[0])
    if field.name != "Enter your name, please!":
        raise Failure(f"the name box is named {field.name!r}")
    wait_for("the name box's focus", lambda: has(field, pyatspi.STATE_FOCUSED))
    buttons = find(dialog, lambda o: o.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    names = sorted(b.name for b in buttons)
    if names != ["Cancel", "OK"]:
        raise Failure(f"the dialog's buttons are {names}")
    for b in buttons:
        if "press" not in action_names(b):
            raise Failure(f"button {b.name} has no press action")
    step(f"dialog {dialog.name!r}: a labelled text box, buttons {names}")
    points = wait_for("the score's value", lambda: score_value(score))
    subprocess.run(["xdotool", "type", "--delay", "50", "Rita"], check=True)
    wait_for("the typed name", lambda: field.queryText().getText(0, -1) == "Rita")
    key("Return")
    wait_for("the dialog gone", lambda: not dialog_up(app))

    winners = wait_for("winners dialog", lambda: (find(app, lambda o: o.getRole() ==
                                                       pyatspi.ROLE_DIALOG and o.name ==
                                                       "Winners List") or [None])[0])
    row = f"1. Rita, {points} point{'s' if points != 1 else ''}"
    wait_for(f"row {row!r}", lambda: find(winners, lambda o: o.name == row))
    step(f"winners list reads {row!r}; score label value {points}")
    shot("end")


def dialog_up(app):
    found = find(app, lambda o: o.getRole() == pyatspi.ROLE_DIALOG and o.name ==
                 "Enter your name, please!" and has(o, pyatspi.STATE_SHOWING))
    return found[0] if found else None


START = time.monotonic()
try:
    main()
except Failure as failure:
    print(f"FAIL: {failure}", flush=True)
    sys.exit(1)
print("PASS")
