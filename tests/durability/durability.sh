#!/bin/sh
# Kill rounds under write load: the server is killed with SIGKILL at random points and the
# database checked after each kill (integrity, foreign keys, the money identity, nothing
# acknowledged lost, nothing refused kept). Not part of the default test run:
#
#   cmake --preset dev && cmake --build --preset dev
#   tests/durability/durability.sh [--rounds 20] [--threads 6] [--seed 1] [--keep]
#
# Needs python3 (with its sqlite3 module); loopback only; about three seconds a round.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${BUILD_DIR:-$here/../../build/dev}
exec python3 "$here/durability.py" --server "$build/server/quellmare-server" "$@"
