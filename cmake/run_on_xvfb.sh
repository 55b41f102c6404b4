#!/usr/bin/env bash
# Runs a test program on an X server of its own.
#   run_on_xvfb.sh <program> [args...]
# Xvfb picks a free display itself and names it once it accepts connections
# (-displayfd): test programs started side by side never race for a display
# number, as "xvfb-run -a" does (two of them could take the same number, and
# one then found no server there). Exit 77 (skipped) when no X server can start.
set -u
command -v Xvfb >/dev/null 2>&1 || { echo "Xvfb not found: skipped"; exit 77; }
dir=$(mktemp -d "${TMPDIR:-/tmp}/halvex-xvfb.XXXXXX") || exit 1
xvfb=
cleanup() {
    if [[ -n $xvfb ]]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' INT TERM

mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
xvfb=$!
# The read ends when Xvfb writes its number, or at end of file when it exits
# without one.
if ! read -r number <"$dir/display" || [[ -z $number ]]; then
    echo "Xvfb did not start: skipped"
    cat "$dir/xvfb.log"
    exit 77
fi
export DISPLAY=":$number"
"$@"
status=$?
# A program that fails after its last report (a signal, an exit from a
# library) says nothing of it itself: ctest shows only "Failed".
((status == 0 || status == 77)) || echo "run_on_xvfb.sh: $(basename "$1") ended with status $status" >&2
exit $status
