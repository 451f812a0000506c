#!/usr/bin/env bash
# Draws the README's picture, console.svg beside this script, from a real
# run of the showcase in a detached tmux pane (its own server, default
# options): the screen with its colours once the console section has copied
# two files, converted by capture_to_svg.py. Run it by hand when the
# showcase's output changes, and commit the picture.
#
# Usage: docs/picture/make_picture.sh [SHOWCASE]   (default: the default
# preset's build, cmake --build --preset default --target showcase)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
showcase=${1:-$here/../../build/default/examples/showcase}
columns=100
rows=24
[[ -x $showcase ]] || { echo "no showcase at $showcase: build it first" >&2; exit 1; }
command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 1; }

dir=$(mktemp -d)
sock=$dir/tmux.sock
trap 'tmux -S "$sock" kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT

tmux -S "$sock" -f /dev/null new-session -d -s picture -x $columns -y $rows \
  "'$showcase'; cat >/dev/null"
for _ in $(seq 400); do
  tmux -S "$sock" capture-pane -t picture -p | grep -q '^copied beta.dat$' && break
  sleep 0.025
done
tmux -S "$sock" capture-pane -t picture -p -e >"$dir/capture.txt"
grep -q '^copied beta.dat$' "$dir/capture.txt" || { echo "the console never got there" >&2; exit 1; }
python3 "$here/capture_to_svg.py" "$dir/capture.txt" $columns >"$here/console.svg"
echo "wrote $here/console.svg"
