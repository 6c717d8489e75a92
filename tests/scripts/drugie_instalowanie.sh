#!/usr/bin/env bash
# The set-up script, run when everything is installed, must not call apt-get at all:
# a stand-in apt-get first on PATH fails the run if it is called.
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
stub="$(mktemp -d)"
trap 'rm -rf "$stub"' EXIT
for cmd in apt-get apt sudo; do
  printf '#!/bin/sh\necho "%s called: $*" >&2\nexit 97\n' "$cmd" > "$stub/$cmd"
  chmod +x "$stub/$cmd"
done
PATH="$stub:$PATH" bash "$top/scripts/install-deps.sh"
