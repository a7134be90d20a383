#!/usr/bin/env bash
# Makes the Debian source package and, from it, the binary package orbillo_VERSION_ARCH.deb and
# its debug symbols, as a distribution does: dpkg-buildpackage on a copy of the tree that git
# tracks, in build-deb/ (or the folder given), after installing what it needs. Prints the
# binary package's path last; the .dsc, the .changes and the -dbgsym package lie beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

out=$(realpath -m "${1:-build-deb}")
# The tracked files as they are in the work tree: what a fresh clone with these changes holds,
# and no build folder or other leftover of this tree.
version=$(dpkg-parsechangelog -S Version)
tree=$out/orbillo-$version
rm -rf "$tree"
rm -f "$out"/orbillo_* "$out"/orbillo-dbgsym_*
mkdir -p "$tree"
git ls-files -z --cached | while IFS= read -r -d '' file; do
    if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
done | tar --null --files-from=- -cf - | tar -xf - -C "$tree"

# The source package first, then the binaries from the same tree; the results go to its parent.
(cd "$tree" && dpkg-buildpackage -us -uc --jobs-try=auto)

package="$out/orbillo_${version}_$(dpkg --print-architecture).deb"
[ -f "$package" ] || {
    echo "dpkg-buildpackage made no $package" >&2
    exit 1
}
echo "$package"
