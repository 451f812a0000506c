#!/usr/bin/env bash
# Runs terminal_driver in a real terminal (a detached tmux pane) and checks the
# screen: the bar is redrawn in place on one line as wide as the terminal, stays
# after completion with WriteNewline, and is erased with Clear.
# Exit 77 (skipped) where tmux is absent.
set -euo pipefail

driver=$1
source "$(dirname "$0")/tmux_common.sh"

# The pane stays open after the driver exits so its last screen can be read.
tmux -S "$sock" -f /dev/null new-session -d -x 60 -y 12 \
  "'$driver' '$dir/ready' '$dir/go'; tmux -S '$sock' wait-for -S finished; cat >/dev/null"
width=$(tmux -S "$sock" display-message -p '#{pane_width}')

timeout 60 head -n 1 "$dir/ready" >/dev/null
tmux -S "$sock" capture-pane -p >"$dir/half.txt"
echo go >"$dir/go"
timeout 60 tmux -S "$sock" wait-for finished
tmux -S "$sock" capture-pane -p >"$dir/end.txt"

# defStyle at the pane's width: "[", the bar, "]", " 50%" / " 100%".
bar=$((width - 7))
half="[$(repeat = $((bar / 2)))>$(repeat . $((bar - bar / 2 - 1)))]  50%"
full="[$(repeat = "$bar")] 100%"

mapfile -t screen <"$dir/half.txt"
[[ ${screen[0]} == "tallyline terminal check" ]] || fail "title line missing" "$dir/half.txt"
[[ ${screen[1]} == "$half" ]] || fail "half-way bar is not redrawn in place at width $width" "$dir/half.txt"
[[ $(grep -c '\[' "$dir/half.txt") == 1 ]] || fail "more than one bar line half-way" "$dir/half.txt"

mapfile -t screen <"$dir/end.txt"
[[ ${screen[1]} == "$full" ]] || fail "finished WriteNewline bar is not kept" "$dir/end.txt"
[[ ${screen[2]} == "done" ]] || fail "Clear bar was not erased in place" "$dir/end.txt"
if grep -q clearing "$dir/end.txt"; then fail "Clear bar left text behind" "$dir/end.txt"; fi
[[ $(grep -c '\[' "$dir/end.txt") == 1 ]] || fail "more than one bar line at the end" "$dir/end.txt"
echo "PASS: bar redrawn in place at width $width, kept on WriteNewline, erased on Clear"
