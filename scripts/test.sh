#!/usr/bin/env bash
# Installs, builds and runs every test of Orbillo.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure --timeout 600
