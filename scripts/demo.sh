#!/usr/bin/env bash
# Builds everything, creates the embedded demo database (build/demo/demo.db, settings
# in config/demo.ini) and prints what it holds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
bash "$root/scripts/build.sh"
echo "Build concluído."
"$build/tools/desossa_demo_db" --config "$root/config/demo.ini" --banco "$build/demo/demo.db" --substituir --verificar
