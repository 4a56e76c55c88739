#!/bin/sh
# Runs a command on a virtual X display of its own: on-x-display.sh [--window-manager] SCREEN COMMAND...
# SCREEN is Xvfb's screen, as 1280x1024x24. With --window-manager, openbox manages the windows, as on a desktop.
#
# The X server picks a free display number itself (-displayfd) as it takes the number's socket, so test programs
# started at once, or by other jobs on the machine, never share a display, as they can when a number is chosen by
# looking for lock files first. Only holders of this run's cookie may connect.
set -eu
manager=
if [ "${1:-}" = --window-manager ]; then
  manager=yes
  shift
fi
screen=$1
shift

dir=$(mktemp -d)
server=
openbox=
stop() {
  [ -z "$openbox" ] || kill "$openbox" 2>/dev/null || true
  [ -z "$server" ] || { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; }
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 130' INT TERM

fail() {
  echo "$1" >&2
  cat "$2" >&2
  exit 1
}

# The server takes every cookie in its file whatever display the entry names; the clients look theirs up by number.
export XAUTHORITY="$dir/auth"
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
mkfifo "$dir/number"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -auth "$XAUTHORITY" 3>"$dir/number" >"$dir/server.log" 2>&1 &
server=$!
# Xvfb writes the number once it accepts connections; the read ends empty if it gives up first.
number=
read -r number <"$dir/number" || true
[ -n "$number" ] || fail "Xvfb did not start:" "$dir/server.log"
xauth -q -f "$XAUTHORITY" add ":$number" . "$cookie"
export DISPLAY=":$number"

if [ -n "$manager" ]; then
  openbox --sm-disable >"$dir/openbox.log" 2>&1 &
  openbox=$!
  # A running window manager names its check window on the root window.
  tries=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$openbox" 2>/dev/null; then
      fail "openbox did not start on $DISPLAY:" "$dir/openbox.log"
    fi
    sleep 0.05
  done
  export FV_TEST_WINDOW_MANAGER=openbox
fi

status=0
"$@" || status=$?
exit "$status"
