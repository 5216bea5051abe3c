#!/usr/bin/env bash
# Builds the record-reader fuzz target with clang (ASan + UBSan + libFuzzer) and runs it.
#   tests/fuzz/run-fuzzer.sh [seconds=600] [jobs=1]
# Corpus (seeded from the canned answers) and crash files stay in build/records-fuzz/.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-600}"
jobs="${2:-1}"
build="$root/build/records-fuzz"

cmake -S "$root/tests/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
ninja -C "$build" model_fuzzer

corpus="$build/corpus"
mkdir -p "$corpus" "$build/crashes"
cp -n "$root"/tests/data/model/*.json "$corpus"/ 2>/dev/null || true
# Every key of the canned answers is a dictionary word, so mutations keep the answers' shape.
dict="$build/model.dict"
grep -oh '"[A-Za-z0-9_]*":' "$root"/tests/data/model/*.json | sort -u | sed 's/:$//' \
    | sed 's/"/\\"/g; s/.*/"&"/' >"$dict"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
if [ "$jobs" -gt 1 ]; then
    ./model_fuzzer -max_total_time="$seconds" -dict="$dict" -artifact_prefix="$build/crashes/" \
        -jobs="$jobs" -workers="$jobs" -print_final_stats=1 "$corpus"
else
    ./model_fuzzer -max_total_time="$seconds" -dict="$dict" -artifact_prefix="$build/crashes/" \
        -print_final_stats=1 "$corpus"
fi
