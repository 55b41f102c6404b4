#!/usr/bin/env bash
# Builds the stand-in server and the client, starts the server with its demo
# catalogue and the client connected to it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/setup-deps.sh"
build=${HALVEX_BUILD:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALVEX_TESTS=OFF
cmake --build "$build" -j "$(nproc)"

server="$build/server/halvex-server"
client="$build/client/halvex"
if [[ ! -x "$server" ]]; then
  echo "The libraries are built in $build."
  echo "The stand-in server is not part of the build yet;"
  echo "run scripts/test.sh to exercise what is there."
  exit 0
fi

data=${HALVEX_SERVER_DATA:-$build/server-data}
port=${HALVEX_SERVER_PORT:-2100}
mkdir -p "$data"
server_args=(--data "$data" --demo "$root/../shared/data/marc" --port "$port")

if [[ ! -x "$client" ]]; then
  echo "The client program is not part of the build yet: starting the stand-in server"
  echo "alone, in the foreground, on 127.0.0.1:$port (demo users in docs/server.md;"
  echo "try: yaz-client tcp:127.0.0.1:$port). Stop it with Ctrl-C."
  exec "$server" "${server_args[@]}"
fi

"$server" "${server_args[@]}" &
server_pid=$!
trap 'kill $server_pid 2>/dev/null || true' EXIT
"$client"
