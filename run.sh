#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
#   ./run.sh             install, build, start
#   ./run.sh --no-start  install and build only
set -euo pipefail
cd "$(dirname "$0")"
start=1
args=()
for a in "$@"; do
  case $a in
    --no-start) start=0 ;;
    *) args+=("$a") ;;
  esac
done
scripts/deps.sh
scripts/build.sh
((start)) || exit 0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: start the program under a virtual display with: xvfb-run -a $PWD/build/pMelsuto"
  exit 1
fi
exec build/pMelsuto "${args[@]}"
