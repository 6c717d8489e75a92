#!/usr/bin/env bash
# Installs every Debian package that building, running and testing klient needs.
# Idempotent: every name below is a real package (not a virtual one), so when all are
# installed it only checks them and returns, without apt-get and without network.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build ccache pkg-config mold
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-translations-l10n libgl-dev
  libsqlcipher-dev sqlcipher libssl-dev libzip-dev zip unzip libshp-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  poppler-utils qpdf python3-dbfread xvfb xauth fonts-dejavu-core fonts-liberation
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
