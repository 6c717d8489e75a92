#!/bin/bash
# The version-changes text lies beside the program in the build tree, equal to the one
# in the sources, and an installation puts it in share/klient beside bin/klient, where
# the program looks for it; the bridge library goes beside the installed program, where
# its loader looks first.
set -eu
program="$1"; zrodlo="$2"; budowa="$3"
obok="$(dirname "$program")/wersje.txt"
cmp "$zrodlo" "$obok"
grep -q "Wersja" "$obok"
cel="$(mktemp -d)"
trap 'rm -rf "$cel"' EXIT
cmake --install "$budowa" --prefix "$cel" >/dev/null
cmp "$zrodlo" "$cel/share/klient/wersje.txt"
test -x "$cel/bin/klient"
test -f "$cel/bin/liblorq32.so"
nm -D --defined-only "$cel/bin/liblorq32.so" | grep -qw VB_SZYFRUJ
