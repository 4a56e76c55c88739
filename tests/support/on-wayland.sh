#!/bin/sh
# Runs a command on Qt's Wayland platform under a compositor of its own: on-wayland.sh [--without-qt-frame] COMMAND...
# The compositor is weston on its headless backend, on a screen of 1280x1024. Qt draws the windows' frames itself
# there, as under GNOME's mutter; with --without-qt-frame it draws and tells none, as where the compositor draws the
# frame (kwin, sway). Where weston is not installed, the command runs offscreen, where the tests that need Wayland say
# so, and ends with 77: skipped.
set -eu
without_frame=
if [ "${1:-}" = --without-qt-frame ]; then
  without_frame=yes
  shift
fi
if ! command -v weston >/dev/null 2>&1; then
  echo "weston is not installed: no Wayland compositor here" >&2
  QT_QPA_PLATFORM=offscreen "$@" || exit $?
  exit 77
fi

dir=$(mktemp -d)
compositor=
stop() {
  [ -z "$compositor" ] || { kill "$compositor" 2>/dev/null || true; wait "$compositor" 2>/dev/null || true; }
  rm -rf "$dir"
}
trap stop EXIT
trap 'exit 130' INT TERM

# The compositor's socket, and Qt's runtime files, in a folder of this run's own.
export XDG_RUNTIME_DIR="$dir"
weston --backend=headless-backend.so --width=1280 --height=1024 --socket=wayland-test --idle-time=0 \
  >"$dir/weston.log" 2>&1 &
compositor=$!
tries=0
until [ -S "$dir/wayland-test" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ] || ! kill -0 "$compositor" 2>/dev/null; then
    echo "weston did not start:" >&2
    cat "$dir/weston.log" >&2
    exit 1
  fi
  sleep 0.05
done
export WAYLAND_DISPLAY=wayland-test
export QT_QPA_PLATFORM=wayland
# Qt's Wayland platform loads Mesa's EGL here, whose driver keeps no frame pointers: under AddressSanitizer the slow
# unwinder names the library of an allocation made there, which the sanitizer run's leak suppressions go by.
[ -z "${ASAN_OPTIONS:-}" ] || export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
[ -z "$without_frame" ] || export QT_WAYLAND_DISABLE_WINDOWDECORATION=1

status=0
"$@" || status=$?
exit "$status"
