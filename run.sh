#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
#   ./run.sh             install, build, start
#   ./run.sh --no-start  install and build only
#   ./run.sh --demo      install, build, and start on a sample plant year kept in build/demo
#                        with its own settings and database (yours are not touched); the
#                        sample is made on the first run and kept (remove build/demo to
#                        start afresh)
#   ./run.sh --package   install, build, and build the Debian package into build/ (its path
#                        is printed; install it with sudo apt install ./build/FILE.deb)
set -euo pipefail
cd "$(dirname "$0")"
start=1
demo=0
package=0
args=()
for a in "$@"; do
  case $a in
    --no-start) start=0 ;;
    --demo) demo=1 ;;
    --package) package=1 ;;
    *) args+=("$a") ;;
  esac
done
scripts/deps.sh
scripts/build.sh

if ((package)); then
  # cpack names the package it made on a line "CPack: - package: PATH generated."
  made=$(cd build && cpack) || { echo "$made"; exit 1; }
  deb=$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$made")
  echo "Package: $deb"
  exit 0
fi

run=(build/pMelsuto)
if ((demo)); then
  demo_dir=$PWD/build/demo
  demo_file=$demo_dir/PLANTKANRI.FDB
  year_start=2024-04-01
  export XDG_CONFIG_HOME=$demo_dir/config XDG_DATA_HOME=$demo_dir/data
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
  if [ ! -f "$demo_file" ]; then
    build/pMelsuto --demo-data "$demo_file" --year-start "$year_start"
    rm -f "$XDG_CONFIG_HOME/vendaro.ini"
  fi
  if [ ! -f "$XDG_CONFIG_HOME/vendaro.ini" ]; then
    # The program's settings file: keys as the settings store writes them (プラントデータ,
    # プラント期間, プラント年度, プラントJV名); the database is the sample, the month the
    # first of its plant year.
    quoted=${demo_file//\\/\\\\}
    quoted=${quoted//\"/\\\"}
    first=$(date -d "$year_start" +%Y/%m/%d)
    month_end=$(date -d "$year_start +1 month -1 day" +%Y/%m/%d)
    year_end=$(date -d "$year_start +1 year -1 day" +%Y/%m/%d)
    cat >"$XDG_CONFIG_HOME/vendaro.ini" <<EOF
[General]
%U30D7%U30E9%U30F3%U30C8%U30C7%U30FC%U30BF="$quoted"
%U30D7%U30E9%U30F3%U30C8%U671F%U9593=$first\\t$month_end
%U30D7%U30E9%U30F3%U30C8%U5E74%U5EA6=$first\\t$year_end
%U30D7%U30E9%U30F3%U30C8JV%U540D="サンプル合材JV"
EOF
  fi
  echo "Sample plant year: $demo_file (settings in $XDG_CONFIG_HOME)"
  run=(env "XDG_CONFIG_HOME=$XDG_CONFIG_HOME" "XDG_DATA_HOME=$XDG_DATA_HOME" build/pMelsuto)
fi

((start)) || exit 0
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: start the program under a virtual display with: xvfb-run -a ${run[*]}"
  exit 1
fi
exec "${run[@]}" "${args[@]}"
