"""Plays a whole game by keys alone as a blind player does, and checks at each step what Orca
says, read from its debug log: the board, a ball picked up and moved, the balls that arrive and
the preview, a refused move, a line and its points, the name dialog, the winners list, the
options and the help panel, flat review, a full board and the congratulation, the About window
and a new game.

Run by orca_game_test.sh inside its own desktop, once Orca and the game are up.
usage: orca_plays.py ORCA_LOG TRANSCRIPT
"""

import re
import subprocess
import sys
import time

import pyatspi

import keyboard_board as kb
from keyboard_board import (COLORS, TITLE, Board, Failure, find, has, pick_move, reachable, step,
                            walk_mark, wait_for)

ORCA_LOG, TRANSCRIPT = sys.argv[1], sys.argv[2]
SAID = re.compile(r"SPEECH OUTPUT: '(.*)'\s?(\[?\{.*\}\]?)?\s*$")
COLOR = "(?:%s)" % "|".join(COLORS)
PLACE = r"row [1-9], column [1-9]"
NEXT = rf"Next: {COLOR}(?:, {COLOR}){{0,2}}\."


class Speech:
    """What Orca has said, line by line from its debug log, and a mark that each check reads on
    from."""

    def __init__(self, path):
        self.file = open(path, encoding="utf-8", errors="replace")
        self.said = []
        self.mark = 0

    def read(self):
        for line in self.file.readlines():
            match = SAID.search(line)
            if match:
                self.said.append(match.group(1).strip())
        return self.said

    def since_mark(self):
        return self.read()[self.mark:]

    def expect(self, what, *patterns, seconds=30):
        """Waits until the utterances since the mark hold the patterns one after another (each
        matched whole), and moves the mark past the last; returns what was said up to it."""
        deadline = time.monotonic() + seconds
        while True:
            said = self.since_mark()
            found, at = [], 0
            for pattern in patterns:
                regex = re.compile(pattern)
                while at < len(said) and not regex.fullmatch(said[at]):
                    at += 1
                if at == len(said):
                    break
                found.append(said[at])
                at += 1
            if len(found) == len(patterns):
                heard = said[:at]
                self.mark += at
                return heard
            if time.monotonic() > deadline:
                raise Failure(f"Orca did not say {what} ({patterns}); it said {said}")
            time.sleep(0.1)

    def quiet_for(self, seconds):
        """What was said until nothing more came for the given time."""
        count = len(self.read())
        while True:
            time.sleep(seconds)
            if len(self.read()) == count:
                return
            count = len(self.said)


SPEECH = Speech(ORCA_LOG)


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "70", *names], check=True)


def focused_square(board):
    here = board.focused()
    return here[0] if len(here) == 1 else None


def dialog(app, name):
    found = find(app, lambda o: o.getRole() == pyatspi.ROLE_DIALOG and o.name == name and
                 has(o, pyatspi.STATE_SHOWING))
    return found[0] if found else None


def press(board, square):
    """Space on the square, once Orca is quiet; what it says next is read from the mark on."""
    walk_mark(board, square)
    SPEECH.quiet_for(0.3)
    SPEECH.mark = len(SPEECH.read())
    key("space")


def move(board, source, target, what):
    """Picks the ball up with Space and puts it down on the target; Orca says "selected", then
    where it went and what came of it."""
    color = COLORS[board.colors()[source]]
    # A ball left selected by a refused move is picked up already.
    if not board.cell(source).name.endswith(", selected"):
        press(board, source)
        SPEECH.expect(f"the {color} ball selected", r"space", r"selected")
    press(board, target)
    row, col = divmod(target, 9)
    moved = rf"{color.capitalize()} ball moved to row {row + 1}, column {col + 1}\. (.*)"
    heard = SPEECH.expect(what, r"space", moved)
    return re.fullmatch(moved, heard[-1]).group(1)


def first_move(colors, makes):
    """The first move that makes a line of five (makes=True), or makes none, so that the board
    fills (makes=False)."""
    for source in range(81):
        if colors[source] < 0:
            continue
        for target in reachable(colors, source):
            after = list(colors)
            after[target], after[source] = after[source], -1
            if makes_line(after, target) == makes:
                return source, target
    return None


def makes_line(colors, square):
    row, col = divmod(square, 9)
    for dr, dc in ((0, 1), (1, 0), (1, 1), (1, -1)):
        run = 1
        for sign in (1, -1):
            r, c = row + sign * dr, col + sign * dc
            while 0 <= r < 9 and 0 <= c < 9 and colors[r * 9 + c] == colors[square]:
                run += 1
                r, c = r + sign * dr, c + sign * dc
        if run >= 5:
            return True
    return False


def unreachable(colors, source):
    free = set(reachable(colors, source))
    return [s for s in range(81) if colors[s] < 0 and s not in free]


def try_refused(board, colors, source):
    """Picks the ball up and tries it on a square it cannot reach, when there is one: the game
    refuses aloud, and the ball stays selected."""
    closed = unreachable(colors, source)
    if not closed:
        return False
    press(board, source)
    SPEECH.expect("selected", r"space", r"selected")
    press(board, closed[0])
    row, col = divmod(closed[0], 9)
    SPEECH.expect("the refusal", r"space", rf"No free way to row {row + 1}, column {col + 1}\.")
    step(f"a move to the closed-off square {closed[0]} is refused aloud")
    return True


def main():
    app = kb.APP = wait_for("application io.orbillo.Orbillo on the bus", kb.the_app)
    frame = wait_for("main frame", lambda: (find(app, lambda o: o.getRole() == pyatspi.ROLE_FRAME
                                                   and o.name == TITLE) or [None])[0])
    table = wait_for("board table", lambda: (find(frame, lambda o: o.getRole() == pyatspi.ROLE_TABLE
                                                  and o.name == "Board") or [None])[0])
    board = Board(table)

    # The window and the board as the game opens, ending on the marked square alone.
    SPEECH.expect("the window and the board", rf"{TITLE} frame\.", r"Board\.",
                  r"table with 9 rows 9 columns", r"Row 5, column 5: .*", seconds=60)
    wait_for("the focus on the middle square", lambda: focused_square(board) == 40)
    step("the window and the board are read")

    # Up and down read the square the mark lands on, not the whole row.
    for arrow, square in (("Down", 49), ("Up", 40), ("Right", 41), ("Left", 40)):
        SPEECH.quiet_for(0.3)
        SPEECH.mark = len(SPEECH.read())
        key(arrow)
        row, col = divmod(square, 9)
        heard = SPEECH.expect(f"square {square} after {arrow}", rf"Row {row + 1}, column {col + 1}: .*")
        SPEECH.quiet_for(0.5)
        extra = [s for s in heard + SPEECH.since_mark() if s.startswith("Row ")]
        if len(extra) != 1:
            raise Failure(f"{arrow} read {extra}, not the marked square alone")
    step("the arrows read the marked square alone")

    # Moves towards a line, each heard: the ball selected, where it went, the balls that came
    # and the preview; a move to a closed-off square is refused aloud.
    refused = False
    moves = 0
    while True:
        if moves == 60:
            raise Failure("no line in 60 moves")
        colors = board.colors()
        source, target = first_move(colors, True) or pick_move(colors)
        refused = refused or try_refused(board, colors, source)
        news = move(board, source, target, f"the move {source} -> {target}")
        moves += 1
        if re.fullmatch(rf"[1-9] {COLOR} balls vanish, \d+ points, score \d+\.", news):
            step(f"move {moves}: {news}")
            break
        if not re.fullmatch(rf"[1-3] balls? arrives?: {COLOR} at {PLACE}(; {COLOR} at {PLACE})*\. "
                            rf"(.* balls? vanish(es)?\. )?{NEXT}", news):
            raise Failure(f"after a move Orca said {news!r}")
        if moves == 1:
            step(f"move 1: {news}")

    # The points open the name dialog, which is read; the name is typed and confirmed.
    SPEECH.expect("the name dialog", r".*Enter your name, please!.*")
    wait_for("the name dialog", lambda: dialog(app, "Enter your name, please!"))
    SPEECH.quiet_for(0.5)
    subprocess.run(["xdotool", "type", "--delay", "70", "Rita"], check=True)
    SPEECH.expect("the typed name", r"R", r"i", r"t", r"a")
    key("Return")
    # The winners list opens with the keys, read as it opens; Esc closes it, not the game.
    SPEECH.expect("the winners list", r"Winners List dialog 1\. Rita, \d+ points\.")
    winners = wait_for("the winners list", lambda: dialog(app, "Winners List"))
    wait_for("the winners list's focus", lambda: has(winners, pyatspi.STATE_ACTIVE))
    SPEECH.quiet_for(0.5)
    key("Escape")
    wait_for("the winners list gone", lambda: not dialog(app, "Winners List"))
    SPEECH.expect("the board again", r"Row [1-9], column [1-9]: .*")
    if not has(frame, pyatspi.STATE_SHOWING):
        raise Failure("Esc in the winners list closed the game")
    step("the name dialog, the winners list, and Esc back to the board")

    # The options and the help panel say what they did; F8 opens the list, Space closes it.
    for keys, said in (("F3", r"Show next off\."), ("F3", rf"Show next on\. {NEXT}"),
                       ("F4", r"Trace on\."), ("F4", r"Trace off\."), ("F5", r"Sound off\."),
                       ("F5", r"Sound on\."), ("F6", r"Score off\."), ("F6", r"Score on\."),
                       ("F1", r"How to play shown\. Each time you see .*"),
                       ("F1", r"How to play hidden\.")):
        SPEECH.quiet_for(0.3)
        SPEECH.mark = len(SPEECH.read())
        key(keys)
        SPEECH.expect(f"{keys}: {said}", said)
    SPEECH.quiet_for(0.3)
    key("F8")
    SPEECH.expect("the winners list", r"Winners List.*")
    wait_for("the winners list", lambda: dialog(app, "Winners List"))
    SPEECH.quiet_for(0.5)
    key("space")
    wait_for("the winners list gone", lambda: not dialog(app, "Winners List"))
    SPEECH.expect("the board again", r"Row [1-9], column [1-9]: .*")
    step("options, help panel, F8 and Space read and done")

    # Flat review, line by line from the top of the window, reads the score's number.
    SPEECH.quiet_for(0.3)
    SPEECH.mark = len(SPEECH.read())
    key("KP_Subtract")
    SPEECH.expect("flat review on", r"Entering flat review\.")
    # One press a time: two in quick succession spell the line instead.
    for review in ["KP_Home"] * 14 + ["KP_Page_Up"] * 14:
        key(review)
        time.sleep(0.6)
    SPEECH.quiet_for(0.5)
    lines = SPEECH.since_mark()
    score = [line for line in lines if re.search(r"Score: \d+", line)]
    if not score:
        raise Failure(f"flat review never read the score's number: {lines}")
    key("KP_Subtract")
    SPEECH.expect("flat review off", r"Leaving flat review\.")
    step(f"flat review reads {score[0]!r}")

    # Quiet moves until the board is full: the end is told, then the congratulation is read
    # and Enter closes it.
    while True:
        colors = board.colors()
        if all(c >= 0 for c in colors):
            break
        choice = first_move(colors, False) or pick_move(colors)
        if choice is None:
            break
        source, target = choice
        refused = refused or try_refused(board, colors, source)
        news = move(board, source, target, "a move towards a full board")
        if "The board is full" in news:
            step(f"the last move: {news}")
            break
    if not refused:
        raise Failure("no square was ever closed off: the refusal was not heard")
    SPEECH.expect("the congratulation", r"Congratulations!.*")
    wait_for("the congratulation", lambda: dialog(app, "Congratulations!"))
    SPEECH.quiet_for(0.5)
    key("Return")
    wait_for("the congratulation gone", lambda: not dialog(app, "Congratulations!"))
    step("the full board and the congratulation, closed by Enter")

    # About from its menu, read as it opens; Esc does what a click does.
    SPEECH.quiet_for(0.5)
    key("alt+g")
    SPEECH.expect("the Game menu's first item", r"Start\..*")
    key("Left")
    SPEECH.expect("the ? menu", r".*How to play.*")
    key("Up")
    SPEECH.expect("About", r"About.*")
    key("Return")
    SPEECH.expect("the About window", r"Orbillo, Version 2\.00.*")
    wait_for("the About window", lambda: dialog(app, "Orbillo, Version 2.00"))
    SPEECH.quiet_for(0.5)
    key("Escape")
    wait_for("the About window gone", lambda: not dialog(app, "Orbillo, Version 2.00"), 30)
    SPEECH.expect("the board again", r"Row [1-9], column [1-9]: .*")
    step("About read and closed by Esc")

    # A new game tells its five balls and the preview.
    SPEECH.quiet_for(0.5)
    SPEECH.mark = len(SPEECH.read())
    key("F2")
    SPEECH.expect("the new game", rf"New game: {COLOR} at {PLACE}(; {COLOR} at {PLACE}){{4}}\. {NEXT}")
    wait_for("five balls on the board", lambda: sum(c >= 0 for c in board.colors()) == 5)
    step("F2 tells the new game")
    SPEECH.quiet_for(0.5)


try:
    main()
except Failure as failure:
    print(f"FAIL: {failure}", flush=True)
    sys.exit(1)
finally:
    with open(TRANSCRIPT, "w", encoding="utf-8") as transcript:
        transcript.write("\n".join(SPEECH.read()) + "\n")
print("PASS")
