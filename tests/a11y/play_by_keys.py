"""Reads the real window through the accessibility bus and plays it by keys alone.

Run by keyboard_tree_test.sh inside its own X server and session bus; the program is already up.
usage: play_by_keys.py PROBE SHOT_FOLDER
"""

import re
import subprocess
import sys

import pyatspi

import keyboard_board as kb
from keyboard_board import (CELL, COLORS, TITLE, Board, Failure, action_names, find, has, key,
                            pick_move, press_square, step, wait_for)

PROBE, OUT = sys.argv[1], sys.argv[2]


def shot(name):
    path = f"{OUT}/{name}.png"
    subprocess.run(["import", "-window", "root", path], check=True)
    return path


def probe(*args):
    return subprocess.run([PROBE, *map(str, args)], check=True, capture_output=True,
                          text=True).stdout.strip()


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
    app = kb.APP = wait_for("application io.orbillo.Orbillo on the bus", kb.the_app)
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


try:
    main()
except Failure as failure:
    print(f"FAIL: {failure}", flush=True)
    sys.exit(1)
print("PASS")
