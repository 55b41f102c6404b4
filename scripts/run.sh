#!/usr/bin/env bash
# Builds the stand-in server and the client, starts the server with its demo
# catalogue and the client connected to it.
#
#   scripts/run.sh [--no-build | --build-only] [client options...]
#
# --no-build       use the programs already in the build folder
# --build-only     build them and start nothing
# HALVEX_BUILD       the build folder (default build/)
# HALVEX_JOBS        parallel compile jobs (default: one per core)
# HALVEX_SERVER_PORT the server's port (default 2100)
# HALVEX_SAVED_LISTS_PORT the port of its saved-list service (default 2101,
#                    the address the demo parameters give the client)
# HALVEX_SERVER_DATA the server's catalogue folder (default <build>/server-data)
# HALVEX_RUN_CONFIG  the client's configuration folder for these runs
#                    (default <build>/run-config)
# HALVEX_RUN_CLIENT  the client program (default <build>/client/halvex)
#
# The client runs with a configuration folder of its own (HALVEX_CONFIG_DIR),
# so that its "Library server on this computer" entry can name the port the
# server was started on without touching the user's own server list.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

build_first=1
start=1
case ${1:-} in
  --no-build) build_first=0; shift ;;
  --build-only) start=0; shift ;;
esac

build=${HALVEX_BUILD:-$root/build}
if ((build_first)); then
  "$root/scripts/setup-deps.sh"
  # shellcheck source=scripts/compiler-cache.sh
  source "$root/scripts/compiler-cache.sh"
  # Libraries in unity batches (cmake/Halvex.cmake): a first build on a small
  # machine takes about half the time; nobody edits this tree file by file.
  # Line tables only (-g1): a crash's backtrace keeps its file:line, and the
  # optimised compile takes a quarter less time without the variables'
  # locations (a debugging build: -DHALVEX_DEBUG_INFO=full).
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVEX_TESTS=OFF \
    -DHALVEX_UNITY_LIBS=ON -DHALVEX_DEBUG_INFO=lines "${launcher[@]}"
  cmake --build "$build" -j "${HALVEX_JOBS:-$(nproc)}"
fi
((start)) || exit 0

server="$build/server/halvex-server"
client=${HALVEX_RUN_CLIENT:-$build/client/halvex}
for program in "$server" "$client"; do
  if [[ ! -x "$program" ]]; then
    echo "run.sh: $program is not built (run without --no-build, or set HALVEX_BUILD)." >&2
    exit 1
  fi
done

port=${HALVEX_SERVER_PORT:-2100}
if ! [[ $port =~ ^[0-9]{1,5}$ ]] || ((10#$port < 1 || 10#$port > 65535)); then
  echo "run.sh: HALVEX_SERVER_PORT must be a port number from 1 to 65535, not \"$port\"." >&2
  exit 1
fi
port=$((10#$port))
lists_port=${HALVEX_SAVED_LISTS_PORT:-2101}
if ! [[ $lists_port =~ ^[0-9]{1,5}$ ]] || ((10#$lists_port < 1 || 10#$lists_port > 65535)); then
  echo "run.sh: HALVEX_SAVED_LISTS_PORT must be a port number from 1 to 65535, not \"$lists_port\"." >&2
  exit 1
fi
lists_port=$((10#$lists_port))
data=${HALVEX_SERVER_DATA:-$build/server-data}
config=${HALVEX_RUN_CONFIG:-$build/run-config}
mkdir -p "$data"
mkdir -p -m 0700 "$config"

# The client's program INI file: the shipped default on the first run, then
# the user's own copy; each run sets the port of its first entry (section
# Server0, "Library server on this computer") and leaves the rest as it is.
ini="$config/HALVEX.INI"
[[ -f "$ini" ]] || cp "$root/data/HALVEX.INI" "$ini"
if ! awk -v port="$port" '
    function header(line) { return line ~ /^[ \t]*\[/ }
    function ours(line) { return tolower(line) ~ /^[ \t]*\[server0\][ \t\r]*$/ }
    header($0) {
      if (inside && !done) { print "Port=" port; done = 1 }
      inside = ours($0)
    }
    inside && tolower($0) ~ /^[ \t]*port[ \t]*=/ { if (!done) print "Port=" port; done = 1; next }
    { print }
    END {
      if (inside && !done) { print "Port=" port; done = 1 }
      exit done ? 0 : 3
    }' "$ini" > "$ini.new"; then
  rm -f "$ini.new"
  echo "run.sh: $ini has no section [Server0]; delete the file to get the default server list back." >&2
  exit 1
fi
chmod 0600 "$ini.new"
mv "$ini.new" "$ini"

server_args=(--data "$data" --demo "$root/../shared/data/marc" --port "$port"
             --saved-lists "$root/server/demo/saved-lists.txt" --saved-lists-port "$lists_port")
log="$data/server.log"
# Emptied here, before the server starts: the redirection below happens in
# the child, and until it does the wait could read the last run's
# "listening on".
: > "$log"
"$server" "${server_args[@]}" > "$log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT

# The first start loads the demo catalogue, so give it time; the client is
# started only once the server listens, and not at all when it failed (the
# port is taken, say).
for ((tries = 0; tries < 1200; ++tries)); do
  grep -q "listening on" "$log" && break
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "run.sh: the stand-in server did not start on port $port:" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
if ! grep -q "listening on" "$log"; then
  echo "run.sh: the stand-in server did not answer within two minutes; its log is $log." >&2
  exit 1
fi
echo "The stand-in server listens on 127.0.0.1:$port (log: $log)."

set +e
HALVEX_CONFIG_DIR="$config" "$client" "$@"
status=$?
set -e
exit "$status"
