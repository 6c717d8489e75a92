#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them; each reports its ratio against the bare baseline.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
prefix=$(bash scripts/benchmark-lib.sh)
cmake --preset bench -DCMAKE_PREFIX_PATH="$prefix" -Dbenchmark_DIR="$prefix/lib/cmake/benchmark" >/dev/null
cmake --build --preset bench -j "$(nproc)"
for b in build/bench/bench/bench_*; do [ -x "$b" ] && "$b" "$@"; done
