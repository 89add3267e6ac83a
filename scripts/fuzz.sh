#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) into build-fuzz/ (or
# $FUZZ_BUILD_DIR) and runs each one for a fixed number of executions over its seed
# corpus (fuzz/README.md). Extra arguments go to cmake's configure step, e.g.
# -DDESOSSA_FUZZ_RUNS=20000.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DDESOSSA_FUZZ=ON "$@" >/dev/null
cmake --build "$build" --target desossa_fuzz --parallel "$(nproc)"
cd "$build"
ctest -L fuzz --output-on-failure
