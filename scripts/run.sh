#!/usr/bin/env bash
# Builds klient and lorq32 and starts the program. Arguments go to klient
# (the optional one names the database directory).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/ccache-env.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec ./build/release/src/app/klient "$@"
