#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them; each reports its ratio against the bare baseline.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)"
for b in build/bench/bench/bench_*; do [ -x "$b" ] && "$b" "$@"; done
