#!/usr/bin/env bash
# Runs console_driver in a real terminal (a detached tmux pane, its own server
# on a private socket): the log lines stay above the three bars, each bar
# keeps its own line, the terminal is made wider half-way and the bars follow,
# and the run ends as the log lines followed by the three finished bars. Then
# the same program with standard error into a pipe and into a file (standard
# output still the terminal) must write plain lines only.
# Exit 77 (skipped) where tmux is absent.
set -euo pipefail

driver=$1
source "$(dirname "$0")/tmux_common.sh"

# The finished line of bar NAME at WIDTH columns: "NAME [===...] 100%".
finished() { printf '%s [%s] 100%%' "$1" "$(repeat = $(($2 - ${#1} - 8)))"; }

# Sorted, the lines FIRST..LAST of FILE.
lines() { sed -n "$2,$3p" "$1" | sort; }

logs_of_half() {
  for t in 0 1 2 3; do echo "log: worker $t starts half $1"; done
}

# The terminal run. The pane stays open after the driver exits so its last
# screen can be read.
tmux -S "$sock" -f /dev/null new-session -d -x 60 -y 30 \
  "'$driver' '$dir/ready' '$dir/go'; tmux -S '$sock' wait-for -S finished; cat >/dev/null"

timeout 60 head -n 1 "$dir/ready" >/dev/null
tmux -S "$sock" capture-pane -p >"$dir/half.txt"
tmux -S "$sock" resize-window -x 80
for _ in $(seq 100); do
  [[ $(tmux -S "$sock" display-message -p '#{pane_width}') == 80 ]] && break
  sleep 0.05
done
echo go >"$dir/go"
timeout 60 tmux -S "$sock" wait-for finished
tmux -S "$sock" capture-pane -p >"$dir/end.txt"

# Half-way: the title, the four first log lines, then one line per bar, each
# exactly 60 columns, and nothing else.
mapfile -t screen <"$dir/half.txt"
[[ ${screen[0]} == "tallyline console check" ]] || fail "title line missing" "$dir/half.txt"
[[ $(lines "$dir/half.txt" 2 5) == "$(logs_of_half 0 | sort)" ]] ||
  fail "log lines are not above the bars half-way" "$dir/half.txt"
for i in 0 1 2; do
  name=$(echo alpha beta gamma | cut -d' ' -f$((i + 1)))
  row=${screen[$((5 + i))]}
  whole="^$name \\[[=>.]+\\] +[0-9]+%\$"
  [[ $row =~ $whole && ${#row} == 60 ]] ||
    fail "bar $name is not one whole 60-column line half-way" "$dir/half.txt"
done
[[ $(grep -cv '^$' "$dir/half.txt") == 8 ]] || fail "stray lines half-way" "$dir/half.txt"

# The end: title, the log lines of both halves in order of the halves, the
# three bars finished at the new width, "done", and nothing else.
mapfile -t screen <"$dir/end.txt"
[[ ${screen[0]} == "tallyline console check" ]] || fail "title line missing" "$dir/end.txt"
[[ $(lines "$dir/end.txt" 2 5) == "$(logs_of_half 0 | sort)" &&
  $(lines "$dir/end.txt" 6 9) == "$(logs_of_half 1 | sort)" ]] ||
  fail "log lines are not all above the bars" "$dir/end.txt"
[[ ${screen[9]} == "$(finished alpha 80)" && ${screen[10]} == "$(finished beta 80)" &&
  ${screen[11]} == "$(finished gamma 80)" ]] ||
  fail "the finished bars are not left in order at the new width 80" "$dir/end.txt"
[[ ${screen[12]} == "done" && $(grep -cv '^$' "$dir/end.txt") == 13 ]] ||
  fail "stray lines at the end" "$dir/end.txt"

# Standard error into a pipe, then into a file; standard output stays the
# pane's terminal, which must not matter.
tmux -S "$sock" new-window -d \
  "bash -c \"'$driver' 2>&1 >\\\$(tty) | cat >'$dir/pipe.txt'\"; tmux -S '$sock' wait-for -S piped"
timeout 60 tmux -S "$sock" wait-for piped
tmux -S "$sock" new-window -d "'$driver' 2>'$dir/file.txt'; tmux -S '$sock' wait-for -S filed"
timeout 60 tmux -S "$sock" wait-for filed

for out in "$dir/pipe.txt" "$dir/file.txt"; do
  if grep -q $'[\r\x1b]' "$out"; then fail "carriage return or escape in plain output" "$out"; fi
  # Bars have their style's own width (50); every line is whole.
  if grep -Ev '^(tallyline console check|done|log: worker [0-3] starts half [01]|(alpha|beta|gamma) \[[=>.]+\] +[0-9]+%)$' "$out" |
    grep -q .; then
    fail "a line that is neither a log line nor a whole bar" "$out"
  fi
  if grep -E '^(alpha|beta|gamma) ' "$out" | awk '{ if (length($0) != 50) exit 1 }'; then :; else
    fail "a bar line that is not 50 columns" "$out"
  fi
  for name in alpha beta gamma; do
    [[ $(grep -c "^$(finished $name 50 | sed 's/\[/\\[/g')\$" "$out") == 1 ]] ||
      fail "bar $name's final line is not there exactly once" "$out"
    [[ $(grep "^$name " "$out" | head -n 1) == *" 0%" ]] ||
      fail "bar $name's first line is not its initial one" "$out"
  done
  [[ $(grep -c '^log: ' "$out") == 8 ]] || fail "log lines lost" "$out"
done
echo "PASS: console bars in place below the log lines, resized to 80, plain in pipes and files"
