#!/usr/bin/env bash
# Fails when a C or C++ source holds a Latin-1 literal with a byte above 127:
# QLatin1String("..."), QLatin1StringView, QLatin1Char('...'), QLatin1Literal,
# QString::fromLatin1("...") or "..."_L1. The sources are UTF-8, so such a literal
# holds the UTF-8 bytes of the letter read as Latin-1 (two wrong characters) and never
# equals the text it names. Polish text goes in QStringLiteral or u"...".
# Arguments: the folders to search (default: src lorq32 tests bench of the repository).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
if [ "$#" -eq 0 ]; then
  set --
  for d in src lorq32 tests bench; do [ -d "$top/$d" ] && set -- "$@" "$top/$d"; done
fi
export LC_ALL=C
find "$@" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' -o -name '*.hpp' -o -name '*.cxx' \) -print0 |
  xargs -0 -r perl -0777 -ne '
    my $napis = qr/"(?:[^"\\\n]|\\.)*[\x80-\xff](?:[^"\\\n]|\\.)*"/;
    my $znak  = qr/\x27(?:[^\x27\\\n]|\\.)*[\x80-\xff](?:[^\x27\\\n]|\\.)*\x27/;
    my $wzor  = qr/(?:\bQLatin1(?:String(?:View)?|Literal|Char)\s*[({]\s*(?:$napis|$znak))|(?:\bfromLatin1\s*\(\s*$napis)|(?:(?:$napis|$znak)_L1\b)/;
    while (/$wzor/g) {
      my $linia = 1 + (substr($_, 0, $-[0]) =~ tr/\n//);
      print "$ARGV:$linia: $&\n";
      $::znalezione = 1;
    }
    END { exit($::znalezione ? 1 : 0) }
  ' && exit 0
echo "Latin-1 literals with letters above ASCII (use QStringLiteral or u\"...\")" >&2
exit 1
