# Sourced by the scripts that need a desktop: starts a private Xvfb display
# with the openbox window manager, and stops them again.
owlet_start_xvfb() {
  local n
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X${n}-lock" ] && [ ! -e "/tmp/.X11-unix/X${n}" ]; then
      break
    fi
  done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  OWLET_XVFB_PID=$!
  export DISPLAY=":$n"
  local i
  for i in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${n}" ] && break
    sleep 0.05
  done
  openbox >/dev/null 2>&1 &
  OWLET_OPENBOX_PID=$!
  sleep 0.3
}

owlet_stop_xvfb() {
  [ -n "${OWLET_OPENBOX_PID:-}" ] && kill "$OWLET_OPENBOX_PID" 2>/dev/null || true
  [ -n "${OWLET_XVFB_PID:-}" ] && kill "$OWLET_XVFB_PID" 2>/dev/null || true
}
