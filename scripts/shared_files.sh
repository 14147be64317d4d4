# Sourced by the toolchain scripts: where the files that are not part of the
# project are found when the caller does not say.
#
# owlet_shared_file ROOT PATH prints ROOT/../shared/PATH, or
# ROOT/../../shared/PATH for a worktree in a folder of worktrees, whichever
# is there (the first when neither is).
owlet_shared_file() {
  local d
  for d in "$1/../shared" "$1/../../shared"; do
    if [ -e "$d/$2" ]; then
      echo "$(cd "$(dirname "$d/$2")" && pwd)/$(basename "$2")"
      return
    fi
  done
  echo "$1/../shared/$2"
}
