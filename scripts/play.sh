#!/usr/bin/env bash
# Builds the game and starts it on its embedded server. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target quellmare
exec build/dev/app/quellmare "$@"
