#!/usr/bin/env bash
# Plays a race day headless against the embedded server (entry, a replay, the live race taken
# from it, results under the betting panel, a boxed trifecta) and leaves a picture of each step,
# in a wide window and then in a tall one.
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
run() {
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$runtime" QM_SHOT_DIR="$out" \
        build/dev/tests/test_integration --gtest_also_run_disabled_tests --gtest_filter="$1"
}
status=0
run 'Wide/RaceDayRunTest.*' || status=$?
# The tall run is known to stop early (see the test); its pictures up to there are still kept.
run 'DISABLED_Tall/RaceDayRunTest.*' || echo "The tall run failed; its pictures show how far it got."
echo "Pictures in $out:"
ls -1 "$out"/raceday-run-*.png
exit "$status"
