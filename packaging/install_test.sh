#!/usr/bin/env bash
# cmake --install into a temporary prefix, then the installed client started
# without a display, far from the checkout and with an empty home folder:
# it must find its language table and character mappings in
# <prefix>/share/halvex. A copy of the program without its data folder must
# say so.
# With --road, the road test program's installed road (InstalledRoad.*)
# then runs against the installed programs, on an X server of its own.
#   install_test.sh <build folder> [--road <road test program>]
set -euo pipefail
build=$1
road=
if [[ ${2:-} == --road ]]; then
  road=${3:?--road needs the road test program}
fi
source_dir=$(cd "$(dirname "$0")/.." && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/halvex-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install failed"; }

for file in bin/halvex bin/halvex-server bin/halvex-validate bin/halvex-convert \
    share/halvex/HALVEX.INI share/halvex/language/HLANG.DB share/halvex/catalog/mappings/10-2-1.map \
    share/halvex-server/users.txt share/halvex-server/parameters.txt \
    share/applications/halvex.desktop share/icons/hicolor/scalable/apps/halvex.svg; do
  [[ -e "$prefix/$file" ]] || fail "$file is not installed"
done
for program in halvex halvex-server halvex-validate halvex-convert; do
  [[ -x "$prefix/bin/$program" ]] || fail "bin/$program is not executable"
done
# Tarvik, the offline program, beside the client (its Tarvik menu starts it
# from there) with a menu entry of its own.
for file in bin/tarvik share/applications/tarvik.desktop share/icons/hicolor/scalable/apps/tarvik.svg; do
  [[ -e "$prefix/$file" ]] || fail "$file is not installed"
done
[[ -x "$prefix/bin/tarvik" ]] || fail "tarvik is not executable"
grep -qx "Exec=$prefix/bin/tarvik" "$prefix/share/applications/tarvik.desktop" ||
  fail "Tarvik's menu entry does not start $prefix/bin/tarvik"
grep -qx "Icon=tarvik" "$prefix/share/applications/tarvik.desktop" || fail "Tarvik's menu entry names no icon tarvik"
[[ -z $(find "$prefix/share/halvex" -name '*.tsv') ]] || fail "the language table's source text was installed"

desktop="$prefix/share/applications/halvex.desktop"
grep -qx "Exec=$prefix/bin/halvex" "$desktop" || fail "the menu entry does not start $prefix/bin/halvex: $(grep Exec "$desktop")"
grep -qx "Icon=halvex" "$desktop" || fail "the menu entry names no icon halvex"
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate refused the menu entry"
  desktop-file-validate "$prefix/share/applications/tarvik.desktop" || fail "desktop-file-validate refused Tarvik's menu entry"
else
  echo "desktop-file-validate is not installed (Debian package desktop-file-utils): menu entry not validated"
fi

# A clean environment: nothing of the checkout's or the user's own folders,
# and no display: the check must need none (no DISPLAY, no QT_QPA_PLATFORM).
run_client() {
  local program=$1 home=$2
  mkdir -p "$home" "$work/runtime"
  chmod 0700 "$work/runtime"
  (cd "$work/elsewhere" &&
    env -i PATH=/usr/bin:/bin HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
      XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 \
      ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
      ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} \
      timeout 120 "$program" --check-install)
}
mkdir -p "$work/elsewhere"

status=0
out=$(run_client "$prefix/bin/halvex" "$work/home" 2> "$work/stderr") || status=$?
echo "$out"
if ((status != 0)); then
  cat "$work/stderr" >&2
  fail "the installed client's check failed ($status)"
fi
grep -qx "data folder: $prefix/share/halvex" <<<"$out" || fail "the client did not take its data from $prefix/share/halvex"
grep -qx "language table: open" <<<"$out" || fail "no language table"
grep -q "^character mapping 10-2-1.map: $prefix/share/halvex/catalog/mappings/10-2-1.map" <<<"$out" ||
  fail "the MARC-8 mapping was not loaded from the installed folder"
grep -qx "window answered with Cancel: TServerChoiceForm" <<<"$out" || fail "the start did not get to the server choice"
grep -qx "offline program: $prefix/bin/tarvik" <<<"$out" || fail "the client's Tarvik menu does not find $prefix/bin/tarvik"
grep -qx "record validator: $prefix/bin/halvex-validate" <<<"$out" ||
  fail "the client does not find the validator $prefix/bin/halvex-validate, so no record could be saved"
! grep -q "corrupt or missing" "$work/stderr" || fail "the client reported its language table missing"
# The first start gave the user the installed server list.
grep -q "^Info=Library server on this computer" "$work/home/.config/halvex/HALVEX.INI" ||
  fail "the user did not get the installed HALVEX.INI"

if [[ -n $road ]]; then
  status=0
  HALVEX_INSTALLED_PREFIX=$prefix "$source_dir/cmake/run_on_xvfb.sh" "$road" --gtest_filter='InstalledRoad.*' \
    > "$work/road.log" 2>&1 || status=$?
  cat "$work/road.log"
  ((status == 0)) || fail "the road through the installed programs failed ($status)"
  grep -q "^\[  PASSED  \] 1 test" "$work/road.log" || fail "the road through the installed programs did not run"
fi

# The same program without its share/ folder.
mkdir -p "$work/lone/bin"
cp "$prefix/bin/halvex" "$work/lone/bin/"
# A build with shared libraries installs them in lib/halvex: they go along.
[[ -d $prefix/lib/halvex ]] && cp -r "$prefix/lib" "$work/lone/"
status=0
out=$(run_client "$work/lone/bin/halvex" "$work/home2" 2> "$work/stderr2") || status=$?
((status == 1)) || { echo "$out"; cat "$work/stderr2" >&2; fail "a client without its data folder ended with $status, not 1"; }
grep -qx "language table: missing" <<<"$out" || fail "the lone client did not report its language table missing"
grep -q "The language table is corrupt or missing." "$work/stderr2" || fail "the lone client showed no language table message"
grep -qx "offline program: (not found)" <<<"$out" || fail "the lone client found an offline program"
grep -qx "record validator: (not found)" <<<"$out" || fail "the lone client found a validator"
echo "install test passed: $prefix"
