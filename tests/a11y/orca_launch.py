"""Runs Debian's Orca as it is, with two changes that a test needs: its debug file is written
line by line, so that what it speaks can be read as it speaks it, and it does not look for other
Orcas of the same user, which a test beside this one (or a developer's own Orca) would be.

usage: orca_launch.py DEBUG_FILE PREFS_FOLDER
"""

import builtins
import sys

ORCA = "/usr/bin/orca"
debug_file, prefs = sys.argv[1], sys.argv[2]

real_open = builtins.open


def open_line_buffered(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode:
        return real_open(file, mode, buffering=1, encoding="utf-8", errors="replace")
    return real_open(file, mode, *args, **kwargs)


builtins.open = open_line_buffered

with real_open(ORCA, encoding="utf-8") as script:
    source = script.read()
check = "    if otherOrcas():\n"
if source.count(check) != 1:
    sys.exit(f"orca_launch.py: {ORCA} no longer checks for other Orcas as expected")
source = source.replace(check, "    if False:\n")

sys.argv = [ORCA, "--debug-file=" + debug_file, "-u", prefs]
exec(compile(source, ORCA, "exec"), {"__name__": "__main__", "__file__": ORCA})
