#!/bin/sh
# Runs a test program on the X display in DISPLAY with openbox managing its windows, as on a desktop: starts the
# window manager, waits until it has taken the screen, runs the command and stops the window manager again.
set -eu
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null || true' EXIT
# A running window manager names its check window on the root window.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ] || ! kill -0 "$manager" 2>/dev/null; then
    echo "openbox did not start" >&2
    exit 1
  fi
  sleep 0.05
done
export FV_TEST_WINDOW_MANAGER=openbox
"$@"
