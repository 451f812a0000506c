#!/usr/bin/env bash
# Runs console_driver's scenes in real terminals (detached tmux panes of their
# own server on a private socket, tmux's default options) and reads back the
# screen and the whole history of each pane:
#   threads  log lines stay above three bars fed by four threads, the window
#            made wider half-way; then the same into a pipe and into a file
#   many     43 bars in a 20-row window: every final line and log line once
#   wide     terminal-wide bars with wide characters: one row each
#   top      bars from the first row of a cleared screen: no copies
#   plain    TERM=dumb: plain lines, not one escape sequence
#   resize   100 -> 50 -> 100 columns mid-run: no stale row
#   suspend  lines written to std::cout through suspend stay, once each
#   spinner  a spinner of unknown total: its last line once
#   track    tracked ranges, with and without a size: their last lines once
#   tick     the steady tick moves the elapsed time with no update
#   finish   off a terminal, a bar finished early writes its later progress
#   scenes   a table of geometries and terminal states: text before the
#            console, terminals narrower than the summary line, tabs and
#            newlines in labels, widths terminals disagree on, a prefix wider
#            than the window, output processing off
#   ticking  eight bars redrawn by the tick while the window goes 120x30 ->
#            40x10 -> 120x30 -> 20x10 -> 120x30
#   message  messages set from two threads, the last one drawn by the tick
#            alone: the bar's line shows it, once
#   long     off a terminal, a prefix wider than the style: 10 bar cells kept
#   alone    track() without a console: one final line in a pane, plain
#            lines in a file
# Exit 77 (skipped) where tmux is absent.
set -euo pipefail

driver=$1
replay=$2  # the fake terminal, replaying a pane's bytes
source "$(dirname "$0")/tmux_common.sh"

# The finished line of bar NAME at WIDTH columns: "NAME [===...] 100%".
finished() { printf '%s [%s] 100%%' "$1" "$(repeat = $(($2 - ${#1} - 8)))"; }

# Sorted, the lines FIRST..LAST of FILE.
lines() { sed -n "$2,$3p" "$1" | sort; }

# start NAME COMMAND...: runs COMMAND in session NAME, a 100 x 20 window whose
# pane stays open once the command ends, so that it can be read.
start() {
  local name=$1
  shift
  tmux -S "$sock" -f /dev/null new-session -d -s "$name" -x 100 -y 20 \
    "$*; tmux -S '$sock' wait-for -S $name-done; cat >/dev/null"
}

# read_history NAME: waits for session NAME's command to end, then writes the
# pane's whole history and screen, wrapped rows joined, to $dir/NAME.txt
# (without the trailing blanks that joining keeps).
read_history() {
  timeout 60 tmux -S "$sock" wait-for "$1-done"
  tmux -S "$sock" capture-pane -t "$1" -p -J -S - -E - | sed 's/ *$//' >"$dir/$1.txt"
}

# once FILE LINE...: each LINE is in FILE exactly once, as a whole line.
# once_matching FILE PATTERN...: each extended regular expression matches
# exactly one whole line of FILE.
once() { exactly_once -F "$@"; }
once_matching() { exactly_once -E "$@"; }
exactly_once() {
  local how=$1 file=$2 line
  shift 2
  for line in "$@"; do
    [[ $(grep -cx "$how" -- "$line" "$file") == 1 ]] || fail "not exactly once: $line" "$file"
  done
}

# only FILE COUNT: FILE holds COUNT lines that are not empty.
only() { [[ $(grep -cv '^$' "$1") == "$2" ]] || fail "not $2 lines: stray lines or copies" "$1"; }

# resize_to NAME COLUMNS [ROWS]: resizes the window and waits until the pane
# has.
resize_to() {
  local rows=${3:-}
  tmux -S "$sock" resize-window -t "$1" -x "$2" ${rows:+-y "$rows"}
  for _ in $(seq 100); do
    [[ $(tmux -S "$sock" display-message -t "$1" -p '#{pane_width}x#{pane_height}') == "$2x${rows:-*}" ||
      ($rows == "" && $(tmux -S "$sock" display-message -t "$1" -p '#{pane_width}') == "$2") ]] && return
    sleep 0.05
  done
  echo "FAIL: the window of $1 did not take $2 columns${rows:+ and $rows rows}"
  exit 1
}

logs_of_half() {
  for t in 0 1 2 3; do echo "log: worker $t starts half $1"; done
}

check_threads() {
  tmux -S "$sock" -f /dev/null new-session -d -s threads -x 60 -y 30 \
    "'$driver' threads '$dir/ready' '$dir/go'; tmux -S '$sock' wait-for -S threads-done; cat >/dev/null"
  timeout 60 head -n 1 "$dir/ready" >/dev/null
  tmux -S "$sock" capture-pane -t threads -p >"$dir/half.txt"
  resize_to threads 80
  echo go >"$dir/go"
  timeout 60 tmux -S "$sock" wait-for threads-done
  tmux -S "$sock" capture-pane -t threads -p >"$dir/end.txt"

  # Half-way: the title, the four first log lines, then one line per bar,
  # each exactly 60 columns, and nothing else.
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
  only "$dir/half.txt" 8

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
  [[ ${screen[12]} == "done" ]] || fail "no done line" "$dir/end.txt"
  only "$dir/end.txt" 13

  # Standard error into a pipe, then into a file; standard output stays the
  # pane's terminal, which must not matter.
  start piped "bash -c \"'$driver' threads 2>&1 >\\\$(tty) | cat >'$dir/pipe.txt'\""
  timeout 60 tmux -S "$sock" wait-for piped-done
  start filed "'$driver' threads 2>'$dir/file.txt'"
  timeout 60 tmux -S "$sock" wait-for filed-done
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
      once "$out" "$(finished $name 50)"
      [[ $(grep "^$name " "$out" | head -n 1) == *" 0%" ]] ||
        fail "bar $name's first line is not its initial one" "$out"
    done
    [[ $(grep -c '^log: ' "$out") == 8 ]] || fail "log lines lost" "$out"
  done
}

# 43 bars, 16 log lines, 20 rows: the history holds the title, each log line
# and each bar's final line once, and "done": nothing of the redraws.
check_many() {
  start many "'$driver' many"
  read_history many
  local expected=("tallyline console check" "done")
  for t in 0 1 2 3; do
    for round in 0 120 240 360; do expected+=("log: worker $t round $round"); done
  done
  for b in $(seq 0 42); do expected+=("$(finished "job $b" 100)"); done
  once "$dir/many.txt" "${expected[@]}"
  only "$dir/many.txt" ${#expected[@]}
}

# Wide characters: each final line once, as one row of the pane.
check_wide() {
  start wide "'$driver' wide"
  read_history wide
  tmux -S "$sock" capture-pane -t wide -p -S - -E - >"$dir/wide-rows.txt"
  [[ $(grep -c '^下载文件 📦 \[=*\] 100%$' "$dir/wide.txt") == 1 &&
    $(grep -c '^解码 🎞️ 帧 \[=*\] 100%$' "$dir/wide.txt") == 1 ]] ||
    fail "the final lines are not there once each" "$dir/wide.txt"
  only "$dir/wide.txt" 4
  # Not joined: still four rows, so each line fitted one.
  only "$dir/wide-rows.txt" 4
}

# From the first row of a cleared screen: each final line once.
check_top() {
  start top "'$driver' top"
  read_history top
  once "$dir/top.txt" "$(finished first 100)" "$(finished second 100)" done
  only "$dir/top.txt" 3
}

# TERM=dumb: the pane's raw output holds no escape sequence; the lines are
# plain: each bar's first and final lines (the rest is held back by time).
check_plain() {
  start plain "cat '$dir/go' >/dev/null; TERM=dumb '$driver' plain"
  tmux -S "$sock" pipe-pane -t plain -o "cat >'$dir/plain-raw.txt'"
  echo go >"$dir/go"
  read_history plain
  if grep -q $'\x1b' "$dir/plain-raw.txt"; then
    fail "an escape sequence with TERM=dumb" "$dir/plain-raw.txt"
  fi
  once "$dir/plain.txt" "$(finished first 50)" "$(finished second 50)"
  [[ $(grep -c '^first \[\.*\]   0%$' "$dir/plain.txt") == 1 ]] ||
    fail "the first bar's initial line is not there once" "$dir/plain.txt"
  only "$dir/plain.txt" 6
}

# Narrowed and widened mid-run, the bars at the bottom of a full window:
# nothing but the log lines and final lines. (tmux keeps the cursor's row
# when it rewraps, so the rows a narrowing adds push the top of the screen
# into the history: here log lines, never a bar's.)
check_resize() {
  start resize "'$driver' resize '$dir/ready' '$dir/go'"
  for columns in 50 100; do
    timeout 60 head -n 1 "$dir/ready" >/dev/null
    resize_to resize $columns
    echo go >"$dir/go"
  done
  read_history resize
  local expected=("tallyline console check" "log: phase 0" "log: phase 1" "log: phase 2"
    "$(finished alpha 100)" "$(finished beta 100)" "$(finished gamma 100)" done)
  for i in $(seq 0 15); do expected+=("log: before $i"); done
  once "$dir/resize.txt" "${expected[@]}"
  only "$dir/resize.txt" ${#expected[@]}
}

# Lines written to std::cout through suspend: each once, above the bars.
check_suspend() {
  start suspend "'$driver' suspend"
  read_history suspend
  once "$dir/suspend.txt" "tallyline console check" external\ line\ {0..4} \
    "$(finished first 100)" "$(finished second 100)" done
  only "$dir/suspend.txt" 9
}

# A spinner, ended by a guard: its last line once, nothing of its turns.
check_spinner() {
  start spinner "'$driver' spinner"
  read_history spinner
  [[ $(grep -cE '^(⠋|⠙|⠹|⠸|⠼|⠴|⠦|⠧|⠇|⠏) scan 300 files, [0-9.k]+ files/s, 1s$' "$dir/spinner.txt") == 1 ]] ||
    fail "the spinner's last line is not there once" "$dir/spinner.txt"
  only "$dir/spinner.txt" 2
}

# Tracked ranges: the vector's bar complete once, the spinner's last line at
# the break once.
check_track() {
  start track "'$driver' track"
  read_history track
  once "$dir/track.txt" "tallyline console check" "$(finished files 100)" "done 200"
  [[ $(grep -cE '^(⠋|⠙|⠹|⠸|⠼|⠴|⠦|⠧|⠇|⠏) 150 items, [0-9.k]+ items/s, [0-9]+s$' "$dir/track.txt") == 1 ]] ||
    fail "the spinner's line at the break is not there once" "$dir/track.txt"
  only "$dir/track.txt" 4
}

# The steady tick: the elapsed time moved on to 2 s with no update, on the
# bar's one line.
check_tick() {
  start tick "'$driver' tick"
  read_history tick
  [[ $(grep -c '^tick 02 \[=*>\.*\]  10%$' "$dir/tick.txt") == 1 ]] ||
    fail "the tick did not move the elapsed time to 02" "$dir/tick.txt"
  only "$dir/tick.txt" 1
}

# Off a terminal: " 3/10" and " 7/10" by finishing, "10/10" once complete.
check_finish() {
  start finish "'$driver' finish 2>'$dir/finish.txt'"
  timeout 60 tmux -S "$sock" wait-for finish-done
  [[ $(sed 's/.*\] *//' "$dir/finish.txt" | tr '\n' ,) == "0/10,3/10,7/10,10/10," ]] ||
    fail "not the initial, finished and final lines" "$dir/finish.txt"
}

# scene NAME COLUMNS ROWS KIND BEFORE PATTERN...: `console_driver scene KIND`
# in a COLUMNS x ROWS window, after the shell commands BEFORE. The pane's
# whole history, wrapped rows joined, holds the three log lines, "done" and
# a line for each PATTERN (a whole line), each once, and nothing else; and
# the fake terminal, given the bytes the pane received, shows the same.
scene() {
  local name=$1 columns=$2 rows=$3 kind=$4 before=$5
  shift 5
  tmux -S "$sock" -f /dev/null new-session -d -s "$name" -x "$columns" -y "$rows" \
    "cat '$dir/go' >/dev/null; $before '$driver' scene $kind; tmux -S '$sock' wait-for -S $name-done; cat >/dev/null"
  tmux -S "$sock" pipe-pane -t "$name" -o "cat >'$dir/$name.bytes'"
  echo go >"$dir/go"
  read_history "$name"
  once_matching "$dir/$name.txt" "log 1" "log 2" "log 3" done "$@"
  only "$dir/$name.txt" $(($# + 4))
  "$replay" "$dir/$name.bytes" "$columns" "$rows" "$dir/$name.txt" >"$dir/$name.replay" ||
    fail "the fake terminal shows otherwise than tmux" "$dir/$name.replay"
}

# The table of scenes: each a geometry, what comes before, and the final
# lines.
check_scenes() {
  local done='\[=+\] 100%' j five=() twenty=()
  for j in $(seq 0 4); do five+=("j$j $done"); done
  for j in $(seq 0 19); do twenty+=("j$j $done"); done
  # Text that ends mid-row before the console stays whole on its row.
  scene after-text 100 20 pair "printf 'copying... ';" 'copying\.\.\.' "wide $done" "narrow $done"
  scene after-prompt 60 20 pair "printf '$ ';" '\$' "wide $done" "narrow $done"
  # Narrower than the summary line, and fewer rows than bars.
  scene ten-by-two 10 2 five "" "${five[@]}"
  scene ten-by-ten 10 10 twenty "" "${twenty[@]}"
  # Final lines as they are (a tab to its stop, a newline a new row).
  scene labels 60 20 labels "" "a +b $done" x "y $done" "tab +at +end $done"
  scene widths 60 20 widths "" "䷀䷁ hexagrams $done" "؀۝܏ marks $done" "㉈㉏ circled $done" \
    "a.*b separator $done" "👨‍👩‍👧 family $done" "🎞️ film $done"
  scene cjk 15 10 cjk "" "下载文件下载文件下载文件 \[=*\] 100%" "ab下载文件下载文件下载 \[=*\] 100%"
  # Output processing off: "\n" does not return to the first column.
  scene no-opost 60 20 pair "stty -opost;" "wide $done" "narrow $done"
}

# Resized while the tick redraws: each log line and final line once, no
# summary line, no blank line, and only fragments of bars' rows beside them
# (the rows tmux itself pushes into its history when it rewraps a narrowed
# window, where no sequence reaches them).
check_ticking() {
  tmux -S "$sock" -f /dev/null new-session -d -s ticking -x 120 -y 30 \
    "'$driver' ticking '$dir/ready' '$dir/go'; tmux -S '$sock' wait-for -S ticking-done; cat >/dev/null"
  local size
  for size in 40x10 120x30 20x10 120x30; do
    timeout 60 head -n 1 "$dir/ready" >/dev/null
    resize_to ticking "${size%x*}" "${size#*x}"
    echo go >"$dir/go"
  done
  read_history ticking
  # Up to the last line written.
  awk 'NF { last = NR } { line[NR] = $0 } END { for (i = 1; i <= last; i++) print line[i] }' \
    "$dir/ticking.txt" >"$dir/ticking-written.txt"
  local file=$dir/ticking-written.txt expected=(done) i
  for i in $(seq 0 19); do expected+=("log before $i"); done
  for i in $(seq 0 4); do expected+=("log phase $i"); done
  for i in 0 1 2 4 5 6 7; do expected+=("job $i \[=+\] 100%"); done
  expected+=("$(repeat p 50) \[=*\] 100%")
  once_matching "$file" "${expected[@]}"
  if grep -q 'more' "$file"; then fail "a summary line in the history" "$file"; fi
  if grep -qx '' "$file"; then fail "a blank line in the history" "$file"; fi
  local pattern
  pattern=$(printf '%s|' "${expected[@]}")
  if grep -vxE -- "${pattern%|}" "$file" | grep -qvxE '[]jobp0-9 =>.%[]+'; then
    fail "a line that is neither expected nor a fragment of a bar's row" "$file"
  fi
}

# The last message, set with no update after it, drawn by the tick: the
# bar's line, left as last drawn, shows it once.
check_message() {
  start message "'$driver' message"
  read_history message
  once "$dir/message.txt" "tallyline console check"
  once_matching "$dir/message.txt" 'copy last\.bin \[[=>.]+\] +[0-9]+%'
  only "$dir/message.txt" 2
}

# Off a terminal, a prefix wider than the style's width: every line of that
# bar keeps 10 cells, and nothing of a terminal is written.
check_long() {
  start long "'$driver' long 2>'$dir/long.txt'"
  timeout 60 tmux -S "$sock" wait-for long-done
  if grep -q $'[\r\x1b]' "$dir/long.txt"; then fail "carriage return or escape" "$dir/long.txt"; fi
  [[ $(grep -c '^copying ' "$dir/long.txt") -ge 2 ]] || fail "the long bar's lines are missing" "$dir/long.txt"
  if grep '^copying ' "$dir/long.txt" | grep -qvE '^copying .* \[[=>.]{10}\] [0-9]+ B / 50 B, '; then
    fail "a long bar's line without 10 bar cells" "$dir/long.txt"
  fi
}

# track() with no console: in a pane, its final line once and nothing of its
# redraws; into a file, plain lines only.
check_alone() {
  start alone "'$driver' alone"
  read_history alone
  once "$dir/alone.txt" "$(finished alone 100)" "done 120"
  only "$dir/alone.txt" 2
  start alone-file "'$driver' alone 2>'$dir/alone-file.txt'"
  timeout 60 tmux -S "$sock" wait-for alone-file-done
  if grep -q $'[\r\x1b]' "$dir/alone-file.txt"; then
    fail "carriage return or escape from track() into a file" "$dir/alone-file.txt"
  fi
  [[ $(head -n 1 "$dir/alone-file.txt") == *" 0%" && $(sed -n 2p "$dir/alone-file.txt") == "$(finished alone 50)" ]] ||
    fail "not the first and the final plain line" "$dir/alone-file.txt"
}

check_threads
check_many
check_wide
check_top
check_plain
check_resize
check_suspend
check_spinner
check_track
check_tick
check_finish
check_scenes
check_ticking
check_message
check_long
check_alone
echo "PASS: console bars in every scene (threads, many, wide, top, plain, resize, suspend, spinner, track, tick, finish, the scenes' table, ticking through resizes, messages, long labels off a terminal, track without a console)"
