#!/usr/bin/env bash
# scripts/run.sh on a port other than 2100, with the built programs: the
# script must start the server there and point the client at it. The client
# is run_probe, the real program start with a scripted user who connects,
# logs in and leaves.
#   run_script_test.sh <source folder> <build folder> <run_probe>
set -euo pipefail
source_dir=$1 build_dir=$2 probe=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/halvex-run-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home"
# The world of the run: the home above, and no printer (nothing listens there).
export CUPS_SERVER="$work/no-print-server"
unset PRINTER LPDEST HALVEX_CONFIG_DIR HALVEX_DATA_DIR

# Free ports, not 2100 and 2101: the kernel picks them. The saved-list
# service gets one too, so that two runs at once (or a demo server already
# running) never meet on its default port.
# Debian's own interpreter, not a version manager's shim found first in PATH.
py=/usr/bin/python3
[[ -x $py ]] || py=python3
free_port() {
  local p
  p=$("$py" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  [[ $p != 2100 && $p != 2101 ]] || p=$((p + 2))
  echo "$p"
}
# The port is free when picked but may be taken before the server binds it
# (other tests start servers too): only that failure is tried again.
port_taken() { grep -qi "in use" "$work/server/server.log" 2>/dev/null; }

cd "$work"
for attempt in 1 2 3; do
  port=$(free_port)
  lists=$(free_port)
  status=0
  env HOME="$work/home" HALVEX_SAVED_LISTS_PORT="$lists" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
      XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen \
      HALVEX_BUILD="$build_dir" HALVEX_SERVER_PORT="$port" HALVEX_SERVER_DATA="$work/server" \
      HALVEX_RUN_CONFIG="$work/config" HALVEX_RUN_CLIENT="$probe" \
      timeout 240 "$source_dir/scripts/run.sh" --no-build || status=$?
  ((status != 0)) && port_taken && ((attempt < 3)) || break
  rm -f "$work/server/server.log"
done

ini="$work/config/HALVEX.INI"
if ((status != 0)); then
  echo "run.sh ended with $status; server log:" >&2
  cat "$work/server/server.log" >&2 || true
  exit 1
fi
# The entry names the port, and the user's own folders got no server list.
grep -qx "Port=$port" "$ini" || { echo "$ini does not name port $port" >&2; cat "$ini" >&2; exit 1; }
[[ ! -e "$work/home/.config/halvex/HALVEX.INI" ]] || { echo "run.sh wrote the user's own HALVEX.INI" >&2; exit 1; }

# A second run keeps the user's changes to the file and moves the port again.
echo "; kept" >> "$ini"
for attempt in 1 2 3; do
  port2=$(free_port)
  [[ $port2 != "$port" ]] || continue
  lists=$(free_port)
  status=0
  env HOME="$work/home" HALVEX_SAVED_LISTS_PORT="$lists" HALVEX_BUILD="$build_dir" HALVEX_SERVER_PORT="$port2" HALVEX_SERVER_DATA="$work/server" \
      HALVEX_RUN_CONFIG="$work/config" HALVEX_RUN_CLIENT=/bin/true \
      timeout 120 "$source_dir/scripts/run.sh" --no-build || status=$?
  ((status != 0)) && port_taken && ((attempt < 3)) || break
  rm -f "$work/server/server.log"
done
((status == 0)) || { echo "the second run ended with $status" >&2; cat "$work/server/server.log" >&2 || true; exit 1; }
grep -qx "Port=$port2" "$ini" && grep -qx "; kept" "$ini" && [[ $(grep -ci '^port=' "$ini") == 1 ]] ||
  { echo "the second run did not update $ini in place" >&2; cat "$ini" >&2; exit 1; }

# A taken port and a port that is no number: an error, and no client.
marker="$work/client-started"
printf '#!/bin/sh\ntouch "%s"\n' "$marker" > "$work/client"
chmod +x "$work/client"
coproc holder { exec "$py" -c 'import socket, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen()
print(s.getsockname()[1], flush=True); time.sleep(120)'; }
# Bash unsets holder_PID as soon as it reaps the holder: keep the number.
# A failure below still ends it: left running, it would hold ctest's output
# open for its two minutes.
holder_pid=$holder_PID
trap 'kill "$holder_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
read -r held <&"${holder[0]}" || true
[[ $held =~ ^[0-9]+$ ]] || { echo "the port holder did not start" >&2; exit 1; }
for bad in "$held" abc 70000; do
  out=$(env HOME="$work/home" HALVEX_SAVED_LISTS_PORT="$(free_port)" HALVEX_BUILD="$build_dir" HALVEX_SERVER_PORT="$bad" HALVEX_SERVER_DATA="$work/server" \
          HALVEX_RUN_CONFIG="$work/config" HALVEX_RUN_CLIENT="$work/client" \
          timeout 120 "$source_dir/scripts/run.sh" --no-build 2>&1) && { echo "port $bad: run.sh succeeded" >&2; exit 1; }
  [[ ! -e $marker ]] || { echo "port $bad: the client was started" >&2; exit 1; }
  grep -q "port" <<<"$out" || { echo "port $bad: no word of the port in: $out" >&2; exit 1; }
done
kill "$holder_pid" 2>/dev/null || true
wait "$holder_pid" 2>/dev/null || true
echo "run.sh started the server on $port and the client connected to it."
