#!/usr/bin/env bash
# Installs the Debian packages the build, the program and its tests need, when missing.
# Run by run.sh and test.sh; safe to run again.
#   scripts/deps.sh           what building and running the program needs (run.sh)
#   scripts/deps.sh --tests   that and what only the tests need (test.sh): the workbook
#                             reader and the Firebird server, which the server test starts privately on a loopback
#                             port. It is installed with its system service left stopped
#                             (starting services is refused while it installs), so no
#                             office PC that only runs the program gets a server daemon.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-ibase libgl-dev qt6-translations-l10n
  firebird3.0-server-core libfbclient2 firebird-dev
  libicu-dev libcups2-dev
  libxlsxwriter-dev qt6-charts-dev libqt6opengl6-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
  libgtest-dev
  clang libclang-rt-14-dev
  xvfb xauth poppler-utils
)
# Packages only the tests use: the workbook reader, the menu-entry checker.
TEST_PACKAGES=(python3-openpyxl desktop-file-utils)
# Packages that bring a system service: installed for the tests only, the service not started.
TEST_SERVICE_PACKAGES=(firebird3.0-server)

tests=0
case ${1:-} in
  --tests) tests=1 ;;
  '') ;;
  *) echo "usage: $0 [--tests]" >&2; exit 2 ;;
esac

sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
updated=0

# The packages of the list that are not installed yet.
missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
  done
}

install() {
  echo "Installing: $*"
  if ((!updated)); then
    $sudo apt-get update -qq
    updated=1
  fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}

mapfile -t missing < <(missing_of "${PACKAGES[@]}")
if ((${#missing[@]})); then
  install "${missing[@]}"
fi

((tests)) || exit 0
mapfile -t missing < <(missing_of "${TEST_PACKAGES[@]}")
if ((${#missing[@]})); then
  install "${missing[@]}"
fi
mapfile -t missing < <(missing_of "${TEST_SERVICE_PACKAGES[@]}")
((${#missing[@]})) || exit 0
# While these install, a policy that refuses every service start stands in for the
# system's own (which is put back afterwards, also when the install fails).
policy=/usr/sbin/policy-rc.d
saved=$policy.deps-saved
restore_policy() {
  $sudo rm -f "$policy"
  if [ -e "$saved" ]; then $sudo mv "$saved" "$policy"; fi
}
if [ -e "$policy" ] && [ ! -e "$saved" ]; then $sudo mv "$policy" "$saved"; fi
trap restore_policy EXIT
printf '#!/bin/sh\n# No service starts while the test packages install.\nexit 101\n' | $sudo tee "$policy" >/dev/null
$sudo chmod 755 "$policy"
install "${missing[@]}"
