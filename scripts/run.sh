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
if [[ ! -x "$server" || ! -x "$client" ]]; then
  echo "The libraries are built in $build."
  echo "The stand-in server and the client program are not part of the build yet;"
  echo "run scripts/test.sh to exercise what is there."
  exit 0
fi

data=${HALVEX_SERVER_DATA:-$build/server-data}
mkdir -p "$data"
"$server" --data "$data" --demo "$root/../shared/data/marc" --port 2100 &
server_pid=$!
trap 'kill $server_pid 2>/dev/null || true' EXIT
"$client" -C compatible
