# Sourced by the test scripts: the caller's share of the machine.
#
# owlet_run_options "$@" reads
#   -j N, --jobs N, --jobs=N   how many build and test jobs run at once
#                              (else $OWLET_JOBS, else every core)
#   --display D, --display=D   the X display for the desktop tests
#                              (else $DISPLAY, else a private Xvfb)
#   -h, --help                 prints the usage and exits
# and sets OWLET_JOBS (and DISPLAY when one is given). Anything else is an
# error: the script prints its usage and exits 2.

owlet_run_usage() {
  cat <<USAGE
usage: $(basename "$0") [-j N | --jobs N] [--display D]
  -j, --jobs N    build and test jobs at once (default \$OWLET_JOBS, else all $(nproc) cores)
  --display D     X display for the desktop tests (default \$DISPLAY, else a private Xvfb)
USAGE
}

owlet_run_options() {
  OWLET_JOBS=${OWLET_JOBS:-}
  while [ $# -gt 0 ]; do
    case $1 in
      -j | --jobs)
        [ $# -ge 2 ] || { echo "$(basename "$0"): $1 needs a number" >&2; owlet_run_usage >&2; exit 2; }
        OWLET_JOBS=$2
        shift 2 ;;
      -j* ) OWLET_JOBS=${1#-j}; shift ;;
      --jobs=*) OWLET_JOBS=${1#--jobs=}; shift ;;
      --display)
        [ $# -ge 2 ] || { echo "$(basename "$0"): --display needs a display" >&2; owlet_run_usage >&2; exit 2; }
        export DISPLAY=$2
        shift 2 ;;
      --display=*) export DISPLAY=${1#--display=}; shift ;;
      -h | --help) owlet_run_usage; exit 0 ;;
      *) echo "$(basename "$0"): unknown argument '$1'" >&2; owlet_run_usage >&2; exit 2 ;;
    esac
  done
  OWLET_JOBS=${OWLET_JOBS:-$(nproc)}
  if ! [[ $OWLET_JOBS =~ ^[1-9][0-9]*$ ]]; then
    echo "$(basename "$0"): the job count must be a whole number above 0, not '$OWLET_JOBS'" >&2
    exit 2
  fi
  export OWLET_JOBS
}
