#!/usr/bin/env bash
# Installs what is missing, then configures and builds veve into build/ (or $VEVE_BUILD_DIR).
# VEVE_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh" >&2
build=${VEVE_BUILD_DIR:-$top/build}
sanitize=OFF
if [ "${VEVE_SANITIZE:-0}" = 1 ]; then
  sanitize=ON
  build=${VEVE_BUILD_DIR:-$top/build-sanitize}
fi
cmake -S "$top" -B "$build" -G Ninja -DVEVE_SANITIZE=$sanitize >&2
cmake --build "$build" "$@" >&2
echo "$build"
