#!/usr/bin/env bash
# Fails on any C++ source that clang-format would change. `scripts/check-format.sh --fix`
# formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
# The version the project is formatted with (Debian 12's): another one lays out some lines
# otherwise, and the check would then depend on which one a machine has.
format=clang-format-14
command -v "$format" >/dev/null || {
  echo "$format is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
}
mapfile -t files < <(git ls-files '*.h' '*.cpp')
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
else
  "$format" --dry-run -Werror "${files[@]}"
fi
