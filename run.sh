#!/usr/bin/env bash
# Builds what is missing and starts the demo.
#   ./run.sh viewer [FILE.fvr]   the match viewer on FILE, or on the demo match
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

# The record-set component, registered in the user's registry for the programs that create it.
"$FV_BUILD/platform/com/fvregsvr" -s "$FV_BUILD/recordset/libZolRecordSet.so"

# Runs a program on the display, or on a virtual one (Xvfb) when there is none.
fv_run_gui() {
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "$@"
  else
    echo "No display found: running on a virtual X display (Xvfb); nothing appears on this screen."
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  fi
}

# The stand-in game server with a fresh demo database, in the foreground.
fv_serve() {
  local db="$FV_BUILD/demo/zol-demo.sqlite"
  rm -f "$db"
  exec "$FV_BUILD/server/zolserver" --init-demo "$db" --listen "${FV_SERVER_ADDRESS:-127.0.0.1:8080}"
}

case "${1:-}" in
  viewer)
    fv_run_gui "$FV_BUILD/viewer/FVMV" "${2:-$demo_match}"
    ;;
  server)
    fv_serve
    ;;
  "")
    # The demo: the game server on loopback for the component, and the viewer on the demo match.
    (fv_serve) &
    server=$!
    trap 'kill "$server" 2>/dev/null || true' EXIT
    sleep 1
    echo "zolserver serves the demo database on ${FV_SERVER_ADDRESS:-127.0.0.1:8080} (user demo, password demo)."
    echo "FVMV replays the demo match $demo_match; close it to end the demo."
    fv_run_gui "$FV_BUILD/viewer/FVMV" "$demo_match"
    ;;
  *)
    echo "usage: ./run.sh [viewer [FILE.fvr] | server]" >&2
    exit 2
    ;;
esac
