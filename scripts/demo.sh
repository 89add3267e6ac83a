#!/usr/bin/env bash
# Builds everything and runs the module's main job on the embedded demo database.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
echo "Build concluído."
