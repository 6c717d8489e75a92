#!/usr/bin/env bash
# Builds klient and lorq32 once and installs them for every user of this computer:
# the program and its bridge library in PREFIX/bin, the version-changes text in
# PREFIX/share/klient. PREFIX is the argument, /opt/klient by default. Run it as the administrator who builds (the build stays in this clone); the
# installation itself goes through sudo when the prefix is not yours to write. Every
# user then starts PREFIX/bin/klient, with the database folder as its argument.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix="${1:-/opt/klient}"
bash scripts/install-deps.sh
source scripts/ccache-env.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
if [ "$(id -u)" -eq 0 ] || { mkdir -p "$prefix" 2>/dev/null && [ -w "$prefix" ]; }; then
  cmake --install build/release --prefix "$prefix"
else
  sudo cmake --install build/release --prefix "$prefix"
fi
echo "Zainstalowano $prefix/bin/klient; każdy użytkownik uruchamia: $prefix/bin/klient KATALOG_BAZY"
