#!/usr/bin/env bash
# Installs the Debian packages the build, the program and its tests need, when missing.
# Sourced or run by run.sh and test.sh; safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libgl-dev qt6-translations-l10n
  firebird3.0-server-core libfbclient2 firebird-dev
  libicu-dev libcups2-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
  libgtest-dev
  clang libclang-rt-14-dev
  xvfb xauth poppler-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
