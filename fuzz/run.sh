#!/usr/bin/env bash
# Runs one fuzz target over its seed corpus without writing into the repository:
#   bash fuzz/run.sh build-fuzz/fuzz/fuzz_traducao fuzz/corpus/fuzz_traducao -runs=2000
#   bash fuzz/run.sh build-fuzz/fuzz/fuzz_traducao fuzz/corpus/fuzz_traducao -max_total_time=600
# New inputs go to a scratch folder (kept when FUZZ_WORK names one); a crash leaves
# its input in the current folder and fails the run.
set -euo pipefail
target=$1 corpus=$2
shift 2
work=${FUZZ_WORK:-$(mktemp -d)}
mkdir -p "$work"
[ -n "${FUZZ_WORK:-}" ] || trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
# Qt keeps a few objects until exit by design; leaks are the sanitizer build's job.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
"$target" -rss_limit_mb=4096 -timeout=60 "$@" "$work" "$corpus"
