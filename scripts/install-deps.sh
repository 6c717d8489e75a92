#!/usr/bin/env bash
# Installs every Debian package that building, running and testing klient needs.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail
PKGS=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6serialport6-dev libgl-dev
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
