#!/usr/bin/env bash
# Builds veve and starts the designer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$("$top/scripts/build.sh" --target veve | tail -n 1)
exec "$build/app/veve" "$@"
