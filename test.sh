#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (GUI tests on the offscreen platform).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh --tests
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
(cd build && ctest --output-on-failure -j "$(nproc)" "$@")
# The readers of typed and stored text, a few seconds each over the committed seeds
# (scripts/fuzz.sh 3600 for a long run).
scripts/fuzz.sh 5
