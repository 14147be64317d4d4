# Sourced by the scripts that need a desktop: starts a private Xvfb display
# with the openbox window manager, and stops them again.
#
# owlet_start_xvfb either returns with DISPLAY set to a display that accepts
# connections and has openbox managing it, or prints why not and returns
# non-zero (a caller under `set -e` stops there). Several runs on one machine
# each get a display of their own: the display is taken by starting Xvfb on
# it, so two runs that pick the same free number at the same moment cannot
# both win; the loser moves on to the next number.

OWLET_XVFB_FIRST=${OWLET_XVFB_FIRST:-90}
OWLET_XVFB_LAST=${OWLET_XVFB_LAST:-189}
OWLET_XVFB_TIMEOUT=${OWLET_XVFB_TIMEOUT:-30}  # seconds for each step

# Whether display n is plainly taken: its lock file names a live process.
# A lock left by a server that died does not count (Xvfb replaces it), and
# whatever this misses, the start of Xvfb finds.
owlet_display_in_use() {
  local pid
  [ -e "/tmp/.X$1-lock" ] || return 1
  pid=$({ tr -d ' ' <"/tmp/.X$1-lock"; } 2>/dev/null) || return 1
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null
}

# Runs "$@" every 0.1 s until it succeeds (0), the process $1 has ended (1)
# or OWLET_XVFB_TIMEOUT seconds have passed (2).
owlet_poll() {
  local pid=$1
  shift
  local deadline=$((SECONDS + OWLET_XVFB_TIMEOUT))
  until "$@"; do
    kill -0 "$pid" 2>/dev/null || return 1
    [ "$SECONDS" -lt "$deadline" ] || return 2
    sleep 0.1
  done
}

owlet_display_ready() {
  [ -s "$OWLET_XVFB_DIR/number" ] && xdpyinfo -display "$1" >/dev/null 2>&1
}

# openbox runs once the root window names a window-manager check window whose
# own _NET_SUPPORTING_WM_CHECK names itself and whose _NET_WM_NAME is Openbox.
owlet_openbox_ready() {
  local check self
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
  check=${check##*# }
  [[ $check == 0x* ]] || return 1
  self=$(xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
  [ "${self##*# }" = "$check" ] || return 1
  xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q '"Openbox"'
}

owlet_xvfb_fail() {
  echo "xvfb.sh: $1" >&2
  [ -s "$2" ] && sed 's/^/  | /' "$2" | tail -n 20 >&2
  owlet_stop_xvfb
  return 1
}

# Starts Xvfb on display n. 0 when it runs and accepts connections, 1 when
# another server took n first, 2 when it did not come up in time, 3 when it
# ended for another reason.
owlet_try_display() {
  local n=$1
  : >"$OWLET_XVFB_DIR/number"
  # -displayfd: the server writes the number there once it listens.
  Xvfb ":$n" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$OWLET_XVFB_DIR/number" >"$OWLET_XVFB_DIR/xvfb.log" 2>&1 &
  OWLET_XVFB_PID=$!
  local status=0
  owlet_poll "$OWLET_XVFB_PID" owlet_display_ready ":$n" || status=$?
  if [ "$status" -ne 0 ]; then
    kill "$OWLET_XVFB_PID" 2>/dev/null || true
    wait "$OWLET_XVFB_PID" 2>/dev/null || true
    OWLET_XVFB_PID=
  fi
  if [ "$status" -eq 1 ] &&
    ! grep -qE 'already active|Cannot establish any listening sockets' "$OWLET_XVFB_DIR/xvfb.log"; then
    status=3
  fi
  return "$status"
}

owlet_start_xvfb() {
  local tool
  for tool in Xvfb xdpyinfo xprop openbox; do
    if ! command -v "$tool" >/dev/null; then
      echo "xvfb.sh: $tool is not installed (scripts/install-deps.sh installs it)" >&2
      return 1
    fi
  done
  OWLET_XVFB_DIR=$(mktemp -d "${TMPDIR:-/tmp}/owlet-xvfb.XXXXXX")

  local n status display=
  for n in $(seq "$OWLET_XVFB_FIRST" "$OWLET_XVFB_LAST"); do
    owlet_display_in_use "$n" && continue
    status=0
    owlet_try_display "$n" || status=$?
    if [ "$status" -eq 0 ]; then
      display=":$n"
      break
    fi
    case $status in
      2) owlet_xvfb_fail "Xvfb on :$n did not accept connections within ${OWLET_XVFB_TIMEOUT} s" \
           "$OWLET_XVFB_DIR/xvfb.log"; return 1 ;;
      3) owlet_xvfb_fail "Xvfb on :$n ended at start:" "$OWLET_XVFB_DIR/xvfb.log"; return 1 ;;
    esac
  done
  if [ -z "$display" ]; then
    owlet_xvfb_fail "no free X display between :$OWLET_XVFB_FIRST and :$OWLET_XVFB_LAST" \
      "$OWLET_XVFB_DIR/xvfb.log"
    return 1
  fi
  export DISPLAY=$display

  openbox >"$OWLET_XVFB_DIR/openbox.log" 2>&1 &
  OWLET_OPENBOX_PID=$!
  status=0
  owlet_poll "$OWLET_OPENBOX_PID" owlet_openbox_ready || status=$?
  case $status in
    1) owlet_xvfb_fail "openbox ended on $DISPLAY before it managed the display" \
         "$OWLET_XVFB_DIR/openbox.log"; return 1 ;;
    2) owlet_xvfb_fail "openbox did not manage $DISPLAY within ${OWLET_XVFB_TIMEOUT} s" \
         "$OWLET_XVFB_DIR/openbox.log"; return 1 ;;
  esac
}

# For the whole run of a script: when no display is given, starts the private
# one and stops it when the script ends, however it ends.
owlet_desktop_for_run() {
  [ -z "${DISPLAY:-}" ] || return 0
  trap owlet_stop_xvfb EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  owlet_start_xvfb
}

# Stops openbox and Xvfb, waits until they have ended (so the display is
# free again) and removes the logs.
owlet_stop_xvfb() {
  local pid
  for pid in "${OWLET_OPENBOX_PID:-}" "${OWLET_XVFB_PID:-}"; do
    [ -n "$pid" ] || continue
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  OWLET_OPENBOX_PID=
  OWLET_XVFB_PID=
  if [ -n "${OWLET_XVFB_DIR:-}" ]; then
    rm -rf "$OWLET_XVFB_DIR"
    OWLET_XVFB_DIR=
  fi
}
