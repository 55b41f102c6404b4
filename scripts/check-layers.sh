#!/usr/bin/env bash
# Qt stays inside platform/ui: no other source file may include a Qt header.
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
