#!/usr/bin/env bash
# What a new user gets, checked after the tests: the README's run build
# (scripts/run.sh's own build: plain, tests off), a start of scripts/run.sh
# with the client replaced by a probe (the server listens, the built client's
# --check-install passes), and the install into a temporary prefix with the
# installed client's check and one road through the installed programs.
#   HALVEX_ROAD_TESTS=<road test program> scripts/check-run-build.sh
# HALVEX_BUILD names the run build's folder as for scripts/run.sh (build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HALVEX_BUILD:-$root/build}
export HALVEX_BUILD=$build

echo "== The run build: scripts/run.sh --build-only"
"$root/scripts/run.sh" --build-only

work=$(mktemp -d "${TMPDIR:-/tmp}/halvex-run-check-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Two free loopback ports, chosen by the system.
read -r port lists_port < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')

echo "== scripts/run.sh --no-build on port $port, the client replaced by a probe"
cat > "$work/probe" <<'PROBE'
#!/usr/bin/env bash
# Stands in for the client that scripts/run.sh starts: $1 is the port.
set -u
exec 3<>"/dev/tcp/127.0.0.1/$1" || { echo "probe: nothing listens on port $1" >&2; exit 1; }
exec 3>&-
QT_QPA_PLATFORM=offscreen "$HALVEX_PROBE_CLIENT" --check-install
PROBE
chmod +x "$work/probe"
HALVEX_RUN_CLIENT="$work/probe" HALVEX_PROBE_CLIENT="$build/client/halvex" \
  HALVEX_SERVER_PORT=$port HALVEX_SAVED_LISTS_PORT=$lists_port \
  HALVEX_SERVER_DATA="$work/server-data" HALVEX_RUN_CONFIG="$work/run-config" \
  "$root/scripts/run.sh" --no-build "$port" > "$work/run.log" 2>&1 || {
  cat "$work/run.log" >&2
  echo "check-run-build: scripts/run.sh --no-build failed" >&2
  exit 1
}
grep -qx "record validator: $build/validator/halvex-validate" "$work/run.log" || {
  cat "$work/run.log" >&2
  echo "check-run-build: the run build's client does not find its validator" >&2
  exit 1
}
grep -qx "check passed" "$work/run.log"

echo "== cmake --install into a temporary prefix"
road=()
[[ -n ${HALVEX_ROAD_TESTS:-} ]] && road=(--road "$HALVEX_ROAD_TESTS")
"$root/packaging/install_test.sh" "$build" "${road[@]}"
echo "run build checks passed"
