#!/bin/bash
# The program and the bridge library hold no name of the tests' switches (the variables
# the test programs read to leave the library's pauses out, to end at a named point or to
# fail the writes of a named file):
# nothing of what is installed can read them.
set -u
bledy=0
for plik in "$@"; do
    for nazwa in LORQ32_PAUZY KLIENT_PRZERWIJ_W KLIENT_AWARIA_ZAPISU; do
        if grep -aq "$nazwa" "$plik"; then
            echo "$plik: $nazwa"
            bledy=1
        fi
    done
done
exit $bledy
