# Sourced by the tmux checks: skips where tmux is absent (exit 77), makes a
# scratch folder "$dir" with the FIFOs ready and go and a private server
# socket "$sock" (so no user's tmux server is touched), removed on exit, and
# gives fail and repeat.

if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIPPED: tmux is not installed, so there is no real terminal to draw in"
  exit 77
fi

dir=$(mktemp -d)
sock=$dir/tmux.sock
cleanup() {
  tmux -S "$sock" kill-server 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
mkfifo "$dir/ready" "$dir/go"

fail() { # fail MESSAGE FILE: says what went wrong, shows FILE, exits 1
  echo "FAIL: $1"
  echo "--- $2 ---"
  cat -A "$2"
  echo "--------------"
  exit 1
}

repeat() { # repeat CHAR COUNT
  local out=""
  for ((i = 0; i < $2; i++)); do out+=$1; done
  printf '%s' "$out"
}
