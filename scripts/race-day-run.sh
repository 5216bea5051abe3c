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
        build/dev/tests/test_integration --gtest_filter="$1"
}
status=0
# Each story in a process of its own, as CTest runs them; a story that fails keeps the pictures
# of the steps it got to.
for shape in Wide Tall; do
    for story in 'Replay*' 'TheNotice*'; do
        run "$shape/RaceDayRunTest.$story" || status=$?
    done
done
echo "Pictures in $out:"
ls -1 "$out"/raceday-run-*.png
exit "$status"
