#!/usr/bin/env bash
# Cross-builds Orbillo for Windows (scripts/windows-build.sh) and runs the tests that run under
# Wine: the core, the traces, whole games, the widgets, the real program and its installer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/windows-build.sh
ctest --test-dir build-windows --output-on-failure --timeout 600 -j "$(nproc)"
