#!/usr/bin/env bash
# Builds everything and runs every test (unit, integration, ui).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# An include that points up a layer or across feature folders fails before anything builds.
python3 scripts/check-layers.py
cmake --preset dev
cmake --build --preset dev
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
ctest --preset dev "$@"
