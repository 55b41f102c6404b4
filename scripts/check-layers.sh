#!/usr/bin/env bash
# Qt stays inside platform/ui: no other source file may include a Qt header;
# client/ holds only module folders (the shell is client/shell/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
hits=$(grep -rlE '^\s*#\s*include\s*[<"](Q[A-Za-z]+|Qt[A-Za-z]+/)' \
         --include='*.h' --include='*.hpp' --include='*.cpp' . \
       | grep -v -E '^\./(platform/ui/|build[^/]*/)' || true)
if [[ -n "$hits" ]]; then
  echo "Qt headers included outside platform/ui:" >&2
  echo "$hits" >&2
  exit 1
fi
# platform/ui's own headers stay free of Qt too, so that window code compiles fast.
hits=$(grep -lE '^\s*#\s*include\s*[<"](Q[A-Za-z]+|Qt[A-Za-z]+/)' platform/ui/*.h 2>/dev/null || true)
if [[ -n "$hits" ]]; then
  echo "Qt headers included by platform/ui's public headers:" >&2
  echo "$hits" >&2
  exit 1
fi
# client/ holds module folders and its CMakeLists.txt, no files of its own: the
# shell's base is client/shell/, a module's windows sit in its rooms.
hits=$(find client -maxdepth 1 -type f ! -name CMakeLists.txt | sort)
if [[ -n "$hits" ]]; then
  echo "Files at the root of client/ (the shell's go to client/shell/, a module's to its folder):" >&2
  echo "$hits" >&2
  exit 1
fi
# A module's rooms (its sub-folders: one per window family, the stand-in's
# per request family, the record model's per record family, the output
# module's formatters, data sets and letters) use one another one way: a room
# includes only the rooms before it here (and its module's root).
check_rooms() {
  local module=$1; shift
  local rooms=("$@") i j hits bad=""
  for ((i = 0; i < ${#rooms[@]}; i++)); do
    for ((j = i + 1; j < ${#rooms[@]}; j++)); do
      hits=$(grep -rnE "^\s*#\s*include\s*\"$module/${rooms[j]}/" "$module/${rooms[i]}" || true)
      [[ -z "$hits" ]] || bad+="$hits"$'\n'
    done
  done
  if [[ -n "$bad" ]]; then
    echo "$module: a room includes a later room (order: ${rooms[*]}):" >&2
    echo "$bad" >&2
    exit 1
  fi
}
check_rooms client/circ desk asr patron_editor patron_info requests loans offline accounts
check_rooms client/opac search narrowing state_records headings holdings record_view
check_rooms server circulation acquisitions customer catalogue serials
check_rooms client/protocol/records catalogue circulation acquisitions customer
check_rooms client/output formatters export letters
# Tarvik (offline/) is a program of its own on utilities, platform and
# components: it includes nothing of the staff client or the server.
hits=$(grep -rnE '^\s*#\s*include\s*"(client|server|validator|converter)/' offline 2>/dev/null || true)
if [[ -n "$hits" ]]; then
  echo "offline/ includes the staff client's or the server's code:" >&2
  echo "$hits" >&2
  exit 1
fi
# Every test program starts in the test world (utilities/testing/test_world.h):
# GoogleTest's own main would leave it on the machine's printers and files.
hits=$(git grep -nE 'GTest::(gtest|gmock)_main' -- '*CMakeLists.txt' '*.cmake' 2>/dev/null || true)
if [[ -n "$hits" ]]; then
  echo "a test program links GoogleTest's main instead of halvex_test_main:" >&2
  echo "$hits" >&2
  exit 1
fi
