# Sourced by the scripts that start the panel: Qt wants a private runtime folder and warns
# without one (root on a bare machine has none), so one is made for the run and removed after.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d) # mode 0700
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
