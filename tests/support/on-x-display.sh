#!/bin/sh
# Runs a command on a virtual X display of its own: on-x-display.sh [--window-manager[=NAME]] SCREEN COMMAND...
# SCREEN is Xvfb's screen, as 1280x1024x24. With --window-manager, a window manager manages the windows, as on a
# desktop: openbox, or twm (which tells no frames, as window managers before the desktop standards did).
#
# The X server picks a free display number itself (-displayfd) as it takes the number's socket, so test programs
# started at once, or by other jobs on the machine, never share a display, as they can when a number is chosen by
# looking for lock files first. Only holders of this run's cookie may connect.
set -eu
manager=
case "${1:-}" in
  --window-manager) manager=openbox; shift ;;
  --window-manager=*) manager=${1#--window-manager=}; shift ;;
esac
screen=$1
shift

dir=$(mktemp -d)
server=
wm=
stop() {
  [ -z "$wm" ] || kill "$wm" 2>/dev/null || true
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
# -noreset: the server would start afresh whenever its last client left, as the probes below do, and turn away a
# window manager that connects meanwhile.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset -auth "$XAUTHORITY" 3>"$dir/number" \
  >"$dir/server.log" 2>&1 &
server=$!
# Xvfb writes the number once it accepts connections; the read ends empty if it gives up first.
number=
read -r number <"$dir/number" || true
[ -n "$number" ] || fail "Xvfb did not start:" "$dir/server.log"
xauth -q -f "$XAUTHORITY" add ":$number" . "$cookie"
export DISPLAY=":$number"

# A running window manager says so on the root window: openbox names its check window, twm sets its colour
# priorities.
ready() {
  case "$manager" in
    twm) xprop -root _MIT_PRIORITY_COLORS 2>/dev/null | grep -q "CARDINAL" ;;
    *) xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" ;;
  esac
}

if [ -n "$manager" ]; then
  case "$manager" in
    openbox) openbox --sm-disable >"$dir/wm.log" 2>&1 & ;;
    twm)
      # Debian's configuration, where twm itself places a window the program gives no place, not the user's click.
      { cat /etc/X11/twm/system.twmrc 2>/dev/null || true; echo RandomPlacement; } >"$dir/twmrc"
      twm -f "$dir/twmrc" >"$dir/wm.log" 2>&1 & ;;
    *) echo "unknown window manager: $manager" >&2; exit 2 ;;
  esac
  wm=$!
  tries=0
  until ready; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$wm" 2>/dev/null; then
      fail "$manager did not start on $DISPLAY:" "$dir/wm.log"
    fi
    sleep 0.05
  done
  export FV_TEST_WINDOW_MANAGER=$manager
fi

status=0
"$@" || status=$?
exit "$status"
