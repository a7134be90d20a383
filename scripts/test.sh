#!/usr/bin/env bash
# Installs, builds and runs every test of Orbillo: the Linux build's, then the Windows build's
# under Wine (scripts/windows-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure --timeout 600
bash scripts/windows-test.sh
