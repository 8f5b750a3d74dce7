#!/bin/bash
# Installs what is missing, builds everything and runs every test (unit and black-box).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${QORM_BUILD_DIR:-$ROOT/build}

bash "$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja >/dev/null
ninja -C "$BUILD"

# The embedded Firebird engine keeps its lock files here instead of the shared /tmp/firebird.
export FIREBIRD_LOCK="$BUILD/firebird-lock"
mkdir -p "$FIREBIRD_LOCK"
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" --timeout 600
