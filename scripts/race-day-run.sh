#!/usr/bin/env bash
# Plays a race day headless against the embedded server (entry, a replay, the live race taken
# from it, results under the betting panel, a boxed trifecta) and leaves a picture of each step.
# Usage: scripts/race-day-run.sh [FOLDER]   (default: build/dev/race-day-shots)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/dev/race-day-shots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
cmake --preset dev >/dev/null
cmake --build --preset dev -j"${JOBS:-6}" --target test_integration
rm -f "$out"/raceday-run-*.png
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" QM_SHOT_DIR="$out" \
    build/dev/tests/test_integration --gtest_filter='RaceDayRunTest.*'
echo "Pictures in $out:"
ls -1 "$out"/raceday-run-*.png
