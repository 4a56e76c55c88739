#!/usr/bin/env bash
# Builds what is missing and starts the demo: the tactics editor against the stand-in game server.
#   ./run.sh viewer [FILE.fvr]   the match viewer on FILE, or on the demo match
#   ./run.sh server              the stand-in game server alone, on ${FV_SERVER_ADDRESS:-127.0.0.1:8080}
set -euo pipefail
source "$(dirname "$0")/.ci/setup"
fv_setup

# The demo match, written again whenever the generator is newer than it.
demo_match="$FV_BUILD/demo/Demo.fvr"
if [ ! -f "$demo_match" ] || [ "$FV_BUILD/tools/fvmatchgen/fvmatchgen" -nt "$demo_match" ]; then
  mkdir -p "$(dirname "$demo_match")"
  "$FV_BUILD/tools/fvmatchgen/fvmatchgen" "$demo_match"
fi

# The demo local database, written again whenever its writer is newer than it.
demo_local="$FV_BUILD/demo/Local.db"
if [ ! -f "$demo_local" ] || [ "$FV_BUILD/tools/fvlocaldb/fvlocaldb" -nt "$demo_local" ]; then
  mkdir -p "$(dirname "$demo_local")"
  rm -f "$demo_local"
  "$FV_BUILD/tools/fvlocaldb/fvlocaldb" "$demo_local" >/dev/null
fi

# The demo's own registry (never the user's): the record-set component registered there for the editor, which
# also finds the demo server's address there.
demo_registry="$FV_BUILD/demo/registry"
mkdir -p "$demo_registry"
FV_REGISTRY_DIR="$demo_registry" "$FV_BUILD/platform/com/fvregsvr" -s "$FV_BUILD/recordset/libZolRecordSet.so"

# Runs a program on the display, or on a virtual one (Xvfb) when there is none.
fv_run_gui() {
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "$@"
  else
    echo "No display found: running on a virtual X display (Xvfb); nothing appears on this screen."
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  fi
}

# The stand-in game server with a fresh demo database, in the foreground, on the address given.
fv_serve() {
  local db="$FV_BUILD/demo/zol-demo.sqlite"
  rm -f "$db"
  exec "$FV_BUILD/server/zolserver" --init-demo "$db" --listen "$1"
}

case "${1:-}" in
  viewer)
    fv_run_gui "$FV_BUILD/viewer/FVMV" "${2:-$demo_match}"
    ;;
  server)
    fv_serve "${FV_SERVER_ADDRESS:-127.0.0.1:8080}"
    ;;
  "")
    # The demo: the game server on a loopback port of its choice, then the editor pointed at it.
    server_log="$FV_BUILD/demo/zolserver.log"
    (fv_serve 127.0.0.1:0) >"$server_log" 2>&1 &
    server=$!
    trap 'kill "$server" 2>/dev/null || true' EXIT
    address=""
    for _ in $(seq 100); do
      address=$(sed -n 's/^listening on //p' "$server_log")
      [ -n "$address" ] && break
      kill -0 "$server" 2>/dev/null || break
      sleep 0.1
    done
    if [ -z "$address" ]; then
      echo "zolserver did not start:" >&2
      cat "$server_log" >&2
      exit 1
    fi
    FV_REGISTRY_DIR="$demo_registry" "$FV_BUILD/tools/fvsetting/fvsetting" ZolConnectionPath "$address/zol/"
    echo "zolserver serves the demo database on $address."
    echo "FVTeamSetup: log in as demo with the password demo (team 7 \"FC Beispiel\"); a double click on a setup opens it"
    echo "in the editor window; close the setup list to end the demo."
    FV_REGISTRY_DIR="$demo_registry" fv_run_gui "$FV_BUILD/editor/FVTeamSetup"
    ;;
  *)
    echo "usage: ./run.sh [viewer [FILE.fvr] | server]" >&2
    exit 2
    ;;
esac
