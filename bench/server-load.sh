#!/bin/sh
# The game server under load, over loopback, side by side with the bare Qt HttpServer responder
# and (optionally) an older server binary, in one run. Prints markdown tables.
#
#   bench/server-load.sh [--baseline OLD_SERVER] [--seconds N] [--only table,post,idle,flood]
#
# Needs wrk (Debian: apt-get install wrk) and python3; installs nothing itself. Build first:
#   cmake --preset dev && cmake --build --preset dev
# The whole run takes a few minutes: the next-race table waits for a drawn field (half of each
# two-minute race cycle), the idle test opens 7,000 connections (raise `ulimit -n` above that).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../build/dev}
if ! command -v wrk >/dev/null 2>&1; then
    echo "server-load.sh: wrk is missing (apt-get install wrk)" >&2
    exit 2
fi
exec python3 "$here/server_load.py" --server "$build/server/quellmare-server" \
    --bare "$build/bench/quellmare-bare-responder" "$@"
