#!/usr/bin/env bash
# The check of Latin-1 literals: every form it names is caught (each planted alone in a
# file of its own), the forms that are right pass, and the repository itself is clean.
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
check="$top/scripts/literaly-latin1.sh"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
bad=(
  'bool a(const QString& s) { return s == QLatin1String("Błąd obróbki danych"); }'
  'auto b = QLatin1StringView("Podaj datę");'
  'auto c = QLatin1Char('"'"'ą'"'"');'
  'auto d = QString::fromLatin1("żółw");'
  'auto e = u8"x" "zażółć"_L1;'
  'auto f = QLatin1String{ "Ł" };'
  'auto g = QLatin1String(
      "wiersz z ę");'
)
good=(
  'auto a = QStringLiteral("Błąd obróbki danych") + QLatin1String("OK") + QLatin1Char('"'"'\n'"'"');'
  'auto b = QString::fromLatin1(bajty) + u"zażółć" + QString::fromUtf8("ą");'
)
n=0
for s in "${bad[@]}"; do
  n=$((n + 1))
  mkdir -p "$tmp/zle$n"
  printf '%s\n' "$s" > "$tmp/zle$n/plik.cpp"
  if bash "$check" "$tmp/zle$n" >/dev/null 2>&1; then
    echo "not caught: $s" >&2
    exit 1
  fi
done
mkdir -p "$tmp/dobre"
printf '%s\n' "${good[0]}" "${good[1]}" > "$tmp/dobre/plik.h"
bash "$check" "$tmp/dobre"
bash "$check"
