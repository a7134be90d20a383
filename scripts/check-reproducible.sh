#!/usr/bin/env bash
# Builds the Debian packages twice, each with scripts/package.sh in a clone of this repository's
# HEAD, the two clones at different paths, the builds at different times and in different time
# zones, and checks that each .deb of the one is the other's byte for byte. Prints the sha256 of
# every package of both builds.
# usage: scripts/check-reproducible.sh [WORK_FOLDER]   (build-repro/ when not given)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

work=$(realpath -m "${1:-build-repro}")
commit=$(git rev-parse HEAD)
rm -rf "$work"
first=$work/one/orbillo
second=$work/two/at/another/depth/orbillo-again
zones=(UTC Pacific/Auckland)
i=0
for clone in "$first" "$second"; do
    git clone -q "$PWD" "$clone"
    git -C "$clone" checkout -q --detach "$commit"
    echo "building $commit in $clone (TZ=${zones[i]})"
    TZ=${zones[i]} bash "$clone/scripts/package.sh" "$clone/build-deb" >"$clone.log" 2>&1 || {
        tail -n 30 "$clone.log"
        echo "the package build in $clone failed (log: $clone.log)" >&2
        exit 1
    }
    i=$((i + 1))
done

same=yes
for deb in "$first"/build-deb/*.deb; do
    name=$(basename "$deb")
    other=$second/build-deb/$name
    sha256sum "$deb" "$other" 2>&1
    if ! cmp -s "$deb" "$other"; then
        same=no
        echo "DIFFERENT: $name (diffoscope $deb $other tells where)"
    fi
done
[ "$same" = yes ] || exit 1
echo "reproducible: every package is the same in both builds"
