#!/usr/bin/env bash
# Builds the Debian package from the built tree, unpacks it into a temporary root and checks
# what an office PC would get: the fields of the package, the menu entry and its icon, and
# that the unpacked program starts from there with private settings and makes a database.
#   PackageTest.sh BUILD_DIR
set -uo pipefail
build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# --- the package ---------------------------------------------------------------------------
if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack could not build the package"
  exit 1
fi
debs=("$work"/out/*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL: cpack made no single .deb: ${debs[*]}"
  exit 1
fi
deb=${debs[0]}
if ! control=$(dpkg-deb -f "$deb" Package 2>&1); then
  echo "FAIL: the package's control fields do not parse: $control"
  exit 1
fi
field() { dpkg-deb -f "$deb" "$1"; }

version=$(field Version)
[ "$(field Package)" = pmelsuto ] || fail "Package is '$(field Package)', not pmelsuto"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ "$(basename "$deb")" = "pmelsuto_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "file name $(basename "$deb") does not follow name_version_architecture.deb"

# The names in Depends, without versions or alternatives' bars.
depends=" $(field Depends | tr ',|' '\n' | sed 's/(.*)//; s/ //g' | tr '\n' ' ') "
depends_on() { [[ $depends == *" $1 "* ]]; }
# What the program needs besides the libraries found linked below: the toolkit's Firebird
# driver and window plugins, the embedded engine, the fonts of the screens and prints, and
# the database client, printing, chart and workbook libraries (named even where the linker
# dropped a library that no code of this build calls).
for package in libqt6sql6-ibase qt6-qpa-plugins firebird3.0-server-core fonts-ipafont-gothic \
               fonts-ipafont-mincho libfbclient2 libcups2 libqt6printsupport6 libqt6charts6 libxlsxwriter4; do
  depends_on "$package" || fail "Depends lacks $package: $depends"
done

# --- the files ----------------------------------------------------------------------------
root=$work/root
dpkg -x "$deb" "$root"
program=$root/usr/bin/pMelsuto
desktop=$root/usr/share/applications/pMelsuto.desktop
for file in "$program" "$desktop" "$root/usr/share/doc/pmelsuto/README.md"; do
  [ -f "$file" ] || fail "the package lacks ${file#"$root"}"
done
[ -x "$program" ] || fail "the program is not executable"
unexpected=$(cd "$root" && find . -type f ! -path ./usr/bin/pMelsuto ! -path './usr/share/*')
[ -z "$unexpected" ] || fail "files beside the program and its share: $unexpected"

# Every library the program links comes from a package it depends on.
while read -r library path; do
  if [ -z "$path" ] || [ "$path" = "not" ]; then
    fail "the installed program cannot find $library"
    continue
  fi
  real=$(realpath "$path")
  owner=$(dpkg -S "$real" 2>/dev/null || dpkg -S "${real#/usr}" 2>/dev/null || dpkg -S "/usr$real" 2>/dev/null)
  owner=${owner%%:*}
  if [ -z "$owner" ]; then
    fail "no package owns $real ($library)"
  elif ! depends_on "$owner"; then
    fail "the program links $library of $owner, which Depends does not name"
  fi
done < <(
  readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | while read -r needed; do
    echo "$needed $(ldd "$program" | awk -v n="$needed" '$1 == n { print $3 }')"
  done
)
# The program runs from wherever it is installed: no search path into the build tree.
if readelf -d "$program" | grep -E 'R(UN)?PATH' | grep -q "$build"; then
  fail "the installed program searches libraries in the build tree: $(readelf -d "$program" | grep -E 'R(UN)?PATH')"
fi

# --- the menu entry -----------------------------------------------------------------------
if [ -f "$desktop" ]; then
  if ! command -v desktop-file-validate >/dev/null; then
    fail "desktop-file-validate is missing (scripts/deps.sh --tests installs it)"
  elif ! report=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$report" ]; then
    fail "the menu entry does not validate: $report"
  fi
  key() { sed -n "s/^$1=//p" "$desktop"; }
  [ "$(key Name)" = "プラント資材管理" ] || fail "Name is '$(key Name)'"
  [[ ";$(key Categories);" == *";Office;"* ]] || fail "Categories '$(key Categories)' lacks Office"
  exec_program=$(key Exec | awk '{ print $1 }')
  [ -x "$root/usr/bin/$exec_program" ] || fail "Exec '$(key Exec)' is not the installed program"
  icon=$(key Icon)
  for file in "scalable/apps/$icon.svg" "48x48/apps/$icon.png"; do
    [ -s "$root/usr/share/icons/hicolor/$file" ] || fail "icon '$icon' lacks hicolor/$file"
  done
fi

# --- the installed program runs --------------------------------------------------------------
# Private home, settings, data and engine folders; no engine configuration of the caller's.
mkdir -p "$work/home" "$work/config" "$work/data" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
run() {
  env -i PATH="$PATH" HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 "$program" "$@"
}
if [ -x "$program" ]; then
  out=$(run --version 2>&1)
  [ "$out" = "Ver.$version" ] || fail "--version printed '$out', the package is $version"
  database=$work/new.fdb
  if ! out=$(run --check-db --db "$database" 2>&1); then
    fail "--check-db on a new file failed: $out"
  fi
  [ -s "$database" ] || fail "--check-db made no database file: $out"
  [[ $out == *": OK" ]] || fail "--check-db did not report the file whole: $out"
  [ -z "$(ls -A "$work/home")" ] || fail "the program wrote into the home folder: $(ls -A "$work/home")"
fi

if ((failures)); then
  echo "$failures check(s) failed ($deb)"
  exit 1
fi
echo "package $(basename "$deb"): fields, files, menu entry and installed program OK"
