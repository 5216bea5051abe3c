#!/usr/bin/env bash
# Builds the benchmarks and runs the client's (race view, waiting view, art, JSON) in one run,
# then prints one table with each figure, its baseline and the target. The server's benchmarks
# have their own script.
#   bench/run-client-benches.sh [build-dir]      (default build/dev; JSON kept in build-dir)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/dev}
if [[ $# -eq 0 ]]; then
    cmake --preset dev >/dev/null
    cmake --build --preset dev -j6 --target quellmare-bench >/dev/null
fi
out="$build/client-benches.json"
export QT_QPA_PLATFORM=offscreen
export QT_LOGGING_RULES="*.debug=false;*.info=false;qt.*=false"
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
"$build/bench/quellmare-bench" \
    --benchmark_filter='^(RaceLogic16|FairBaseline16|FullRepaintFloor|RaceViewFrames|RaceViewWholeRace|RaceViewStallFrames|RaceViewColdStart|RaceViewWaiting|BM_ColdField|BM_StablesAnswer)' \
    --benchmark_out="$out" --benchmark_out_format=json >/dev/null 2>&1
# The stables one size per process: each peak is that of a fresh start.
for n in 100 300 400; do
    "$build/bench/quellmare-bench" --benchmark_filter="^StablesManyStalls/stalls:$n/" \
        --benchmark_out="$build/client-benches-stables-$n.json" --benchmark_out_format=json >/dev/null 2>&1 || true
done

python3 - "$out" "$build"/client-benches-stables-*.json <<'EOF'
import json, sys

runs = {}
for f in sys.argv[1:]:
    try:
        runs.update({b["name"]: b for b in json.load(open(f))["benchmarks"]})
    except (OSError, ValueError, KeyError):
        pass

def find(prefix):
    for name, b in runs.items():
        if name.startswith(prefix):
            return b
    return None

rows = []
def row(what, value, base, target, ok):
    rows.append((what, value, base, target, "yes" if ok else "NO"))

base = find("FairBaseline16/")
bm, bp = base["median_ms"], base["p95_ms"]
row("fair baseline, 16 cut sprites (median / p95 ms)", f"{bm:.3f} / {bp:.3f}", "", "", True)
for name, what in [("FullRepaintFloor/", "floor: one full-window repaint, nothing else"),
                   ("FullRepaintFloorField16/", "floor: full-window repaint + the 16 sprites")]:
    b = find(name)
    if b:
        row(f"{what} (median / p95 ms)", f"{b['median_ms']:.3f} / {b['p95_ms']:.3f}",
            f"{b['median_ms'] / bm:.2f}x / {b['p95_ms'] / bp:.2f}x", "", True)
for w in ["clear", "rain", "fog", "snow", "tint_night", "tint_dusk"]:
    b = find(f"RaceViewFrames/{w}/")
    m, p = b["median_ms"] / bm, b["p95_ms"] / bp
    row(f"race view, {w} (median / p95 ms)", f"{b['median_ms']:.3f} / {b['p95_ms']:.3f}",
        f"{m:.2f}x / {p:.2f}x", "<= 1.5x / 2x", m <= 1.5 and p <= 2)
for arg, w in [("0", "clear"), ("3", "snow")]:
    b = find(f"RaceViewWholeRace/{arg}/")
    m, p = b["median_ms"] / bm, b["p95_ms"] / bp
    row(f"whole race, {w}, {int(b['frames'])} frames, {int(b['photo_pauses'])} photo pauses",
        f"{b['median_ms']:.3f} / {b['p95_ms']:.3f}", f"{m:.2f}x / {p:.2f}x", "<= 1.5x / 2x", m <= 1.5 and p <= 2)
for arg, w in [("0", "clear"), ("1", "rain"), ("2", "fog"), ("3", "snow")]:
    b = find(f"RaceViewStallFrames/weather:{arg}/")
    row(f"field in the stalls, {w} (median / p95 ms)", f"{b['median_ms']:.3f} / {b['p95_ms']:.3f}", "", "", True)
for arg, w in [("0", "nothing moving"), ("1", "rain"), ("2", "fog"), ("3", "snow")]:
    b = find(f"RaceViewWaiting/weather:{arg}/")
    limit = 0.2 if arg == "0" else 3.0
    row(f"waiting view, {w} (% of a core, frames/s)", f"{b['cpu_pct']:.2f} % ({b['frames_per_s']:.1f})", "",
        f"<= {limit} %", b["cpu_pct"] <= limit)
cold = find("RaceViewColdStart/")
row("first race of a run: set-up / first frame / worst later frame (ms)",
    f"{cold['setup_ms']:.1f} / {cold['first_frame_ms']:.1f} / {cold['worst_frame_ms']:.1f}", "",
    "no frame waits (worst <= 16.7)", cold["worst_frame_ms"] <= 16.7)
cm = find("BM_ColdField/iterations:1/repeats:15/real_time_median")
cp = find("BM_ColdField/iterations:1/repeats:15/real_time_p95")
row("cold field art, CPU all threads (median / p95 ms)",
    f"{cm['cpu_all_threads_ms']:.0f} / {cp['cpu_all_threads_ms']:.0f}",
    f"wall {cm['real_time']:.0f} / {cp['real_time']:.0f}", "<= 40, or prepared ahead (row above)",
    cm["cpu_all_threads_ms"] <= 40 or cold["worst_frame_ms"] <= 16.7)
jm = find("BM_StablesAnswer_DecodeAndIndex/repeats:20_median")
jp = find("BM_StablesAnswer_DecodeAndIndex/repeats:20_p95")
qm = find("BM_StablesAnswer_QJsonDocument/repeats:20_median")
qp = find("BM_StablesAnswer_QJsonDocument/repeats:20_p95")
r = jm["real_time"] / qm["real_time"]
row(f"stables answer ({int(jm['horses'])} horses): decode + index vs QJsonDocument (median / p95 us)",
    f"{jm['real_time']:.0f} / {jp['real_time']:.0f}", f"Qt {qm['real_time']:.0f} / {qp['real_time']:.0f} = {r:.2f}x",
    "<= 0.7x", r <= 0.7)
for n in (100, 300, 400):
    b = find(f"StablesManyStalls/stalls:{n}/")
    if b:
        row(f"stables, {n} stalls: tenth frame (s) / peak (MB)", f"{b['tenth_frame_s']:.2f} / {b['peak_MB']:.0f}", "",
            "<= 0.4 / 200 at 400" if n == 400 else "", n != 400 or (b["tenth_frame_s"] <= 0.4 and b["peak_MB"] <= 200))
logic = find("RaceLogic16/")
row("race logic alone per frame (median / p95 ms)", f"{logic['median_ms']:.4f} / {logic['p95_ms']:.4f}", "", "", True)

w = [max(len(str(r[i])) for r in rows + [("measure", "value", "baseline / ratio", "target", "met")]) for i in range(5)]
fmt = "  ".join("{:<%d}" % n for n in w)
print(fmt.format("measure", "value", "baseline / ratio", "target", "met"))
print(fmt.format(*["-" * n for n in w]))
for r in rows:
    print(fmt.format(*r))
EOF
