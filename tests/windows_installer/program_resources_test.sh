#!/usr/bin/env bash
# What Windows reads of orbillo.exe before it runs it, read back from the built program: a GUI
# program (no console window; orbillo-sim stays a console program), its icon at every size
# Windows draws it, its version block with the project's version and the licence's copyright
# line, and its manifest (no elevation, the systems it was made for, common controls 6, and no
# DPI awareness of its own, which Qt sets).
# usage: program_resources_test.sh ORBILLO_EXE ORBILLO_SIM_EXE VERSION PUBLISHER COPYRIGHT WORK
set -uo pipefail

program=$1
sim=$2
version=$3
publisher=$4
copyright=$5
work=$6
fail() {
    echo "FAIL: $*"
    exit 1
}
for tool in x86_64-w64-mingw32-objdump wrestool icotool strings python3; do
    command -v "$tool" >/dev/null 2>&1 || fail "missing $tool (scripts/install-deps.sh --windows installs it)"
done
rm -rf "$work" && mkdir -p "$work" || fail "cannot make $work"

subsystem() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^Subsystem.*(\(.*\))$/\1/p'; }
[ "$(subsystem "$program")" = "Windows GUI" ] || fail "orbillo.exe is a $(subsystem "$program") program"
[ "$(subsystem "$sim")" = "Windows CUI" ] || fail "orbillo-sim.exe is a $(subsystem "$sim") program"

# The icon as Explorer takes it: the first icon group, every image of 32 bits.
wrestool -x --type=14 -o "$work/orbillo.ico" "$program" 2>"$work/wrestool.log" ||
    fail "no icon in orbillo.exe: $(cat "$work/wrestool.log")"
sizes=$(icotool -l "$work/orbillo.ico" | sed -n 's/.*--width=\([0-9]*\) --height=\1 --bit-depth=32 .*/\1/p' | xargs)
[ "$sizes" = "16 24 32 48 64 256" ] || fail "the icon's images: $(icotool -l "$work/orbillo.ico")"

# The version block: each string's value follows its name.
wrestool -x --raw --type=16 -o "$work/version.bin" "$program" || fail "no version block in orbillo.exe"
mapfile -t strings < <(strings -el "$work/version.bin")
declare -A expected=(
    [ProductName]=Orbillo
    [ProductVersion]=$version
    [FileVersion]=$version
    [FileDescription]=Orbillo
    [CompanyName]=$publisher
    [LegalCopyright]=$copyright
    [OriginalFilename]=orbillo.exe
)
for name in "${!expected[@]}"; do
    value=
    for i in "${!strings[@]}"; do
        [ "${strings[$i]}" = "$name" ] && value=${strings[$((i + 1))]:-} && break
    done
    [ "$value" = "${expected[$name]}" ] || fail "the version block's $name is '$value', not '${expected[$name]}'"
done
# The numbers Explorer sorts versions by, in the fixed part after its signature 0xFEEF04BD: the
# file's and the product's, each two 32-bit words of two 16-bit parts.
hex=$(od -An -v -tx1 "$work/version.bin" | tr -d ' \n')
fixed=${hex#*bd04effe}
[ "$fixed" != "$hex" ] || fail "the version block has no fixed part"
word() { local w=${fixed:$(($1 * 8)):8}; echo $((16#${w:6:2}${w:4:2})).$((16#${w:2:2}${w:0:2})); }
IFS=. read -r major minor patch <<<"$version"
[ "$(word 1).$(word 2)" = "$major.$minor.$patch.0" ] || fail "the file version is $(word 1).$(word 2)"
[ "$(word 3).$(word 4)" = "$major.$minor.$patch.0" ] || fail "the product version is $(word 3).$(word 4)"

# The manifest Windows starts the program by, the one of ID 1.
wrestool -x --raw --type=24 --name=1 -o "$work/manifest.xml" "$program" || fail "no manifest in orbillo.exe"
python3 - "$work/manifest.xml" <<'PYTHON' || fail "the manifest does not say what it must (above)"
import sys
import xml.etree.ElementTree as tree

root = tree.parse(sys.argv[1]).getroot()
def named(local):
    return [e for e in root.iter() if e.tag.rsplit("}", 1)[-1] == local]
problems = []
levels = [e.get("level") for e in named("requestedExecutionLevel")]
if levels != ["asInvoker"]:
    problems.append(f"execution level {levels}")
# Windows 7, 8, 8.1, and 10 with 11.
systems = {e.get("Id") for e in named("supportedOS")}
wanted = {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
          "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}
if systems != wanted:
    problems.append(f"supported systems {sorted(systems)}")
controls = [(e.get("name"), e.get("version")) for e in named("assemblyIdentity")
            if e.get("name") == "Microsoft.Windows.Common-Controls"]
if controls != [("Microsoft.Windows.Common-Controls", "6.0.0.0")]:
    problems.append(f"common controls {controls}")
# Qt chooses the DPI awareness itself, and fails to where the manifest chose first.
if named("dpiAware") or named("dpiAwareness"):
    problems.append("a DPI awareness of its own")
for problem in problems:
    print("the manifest has", problem)
sys.exit(1 if problems else 0)
PYTHON
echo PASS
