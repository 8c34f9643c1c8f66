#!/usr/bin/env bash
# Builds veve with its tests and runs the whole suite. Fails when a test fails or none ran.
# VEVE_SANITIZE=1 runs the suite under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$("$top/scripts/build.sh" | tail -n 1)
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
cd "$build"
ctest --output-on-failure --no-tests=error -j 2 "$@"
