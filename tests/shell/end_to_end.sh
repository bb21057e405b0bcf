#!/bin/bash
# Drives the real zav program on a virtual X server with xdotool, as a user would.
#   end_to_end.sh ZAV CASE      CASE: save, undo, second_file, close_question, quit_and_restore
# Each case has a display, a home and a configuration directory of its own. Exits
# 77 (skipped) when Xvfb or xdotool is missing.
zav=$1
case_name=$2
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing: skipped"; exit 77; }

work=$(mktemp -d /tmp/zav-e2e-XXXXXX)
xvfb_pid=""
zav_pid=""
cleanup() {
  [ -n "$zav_pid" ] && kill "$zav_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL ($case_name): $*" >&2
  [ -s "$work/zav.out" ] && sed 's/^/zav: /' "$work/zav.out" >&2
  exit 1
}

# Waits up to 20 s for the command to succeed.
wait_for() {
  for _ in $(seq 200); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

file_is() { [ "$(cat "$1")" = "$2" ]; }
process_gone() { ! kill -0 "$1" 2>/dev/null; }

# A display of its own: Xvfb picks a free number and writes it to the file.
Xvfb -displayfd 5 -screen 0 1280x900x24 -nolisten tcp 5>"$work/display" 2>/dev/null &
xvfb_pid=$!
wait_for test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
# Under the sanitizers: what the X11 platform's libraries do among themselves is
# theirs (see the files).
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export TSAN_OPTIONS="suppressions=$here/tsan.supp${TSAN_OPTIONS:+:$TSAN_OPTIONS}"

start_zav() {
  "$zav" "$@" >"$work/zav.out" 2>&1 &
  zav_pid=$!
}

# The id of the window whose title matches, waiting for it.
window_named() { timeout 20 xdotool search --sync --name "$1" | head -n1; }

keys() { xdotool key --delay 30 "$@"; }
type_text() { xdotool type --delay 30 "$1"; }

src="$work/src"
mkdir -p "$src"
printf 'int a;\n' >"$src/a.c"
printf 'int b;\n' >"$src/b.c"

case $case_name in
save)
  start_zav "$src/a.c"
  [ -n "$(window_named "^Zav - $src/a.c\$")" ] || fail "no window for a.c"
  type_text "hello"
  keys ctrl+s
  wait_for file_is "$src/a.c" "helloint a;" || fail "saved: $(cat "$src/a.c")"
  ;;
undo)
  start_zav "$src/a.c"
  [ -n "$(window_named "^Zav - $src/a.c\$")" ] || fail "no window for a.c"
  type_text "x"
  keys ctrl+s
  wait_for file_is "$src/a.c" "xint a;" || fail "saved: $(cat "$src/a.c")"
  keys ctrl+z ctrl+s
  wait_for file_is "$src/a.c" "int a;" || fail "after undo: $(cat "$src/a.c")"
  ;;
second_file)
  start_zav "$src/a.c"
  window=$(window_named "^Zav - $src/a.c\$")
  [ -n "$window" ] || fail "no window for a.c"
  # The Z box at the right end of the information bar opens the command bar.
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove --window "$window" $((WIDTH - 8)) $((HEIGHT - 8)) click 1
  sleep 0.3
  type_text "loadFile( \"$src/b.c\", 0, 1 );"
  keys Return
  [ -n "$(window_named "^Zav - $src/b.c\$")" ] || fail "b.c was not opened"
  ;;
close_question)
  start_zav "$src/a.c"
  [ -n "$(window_named "^Zav - $src/a.c\$")" ] || fail "no window for a.c"
  type_text "x"
  keys ctrl+w
  [ -n "$(window_named "^Save Changes\$")" ] || fail "no question"
  keys alt+n
  [ -n "$(window_named "^Zav - \\*scratch")" ] || fail "the tab did not close"
  file_is "$src/a.c" "int a;" || fail "the file changed: $(cat "$src/a.c")"
  ;;
quit_and_restore)
  start_zav
  window=$(window_named "^Zav - \\*scratch")
  [ -n "$window" ] || fail "no window"
  xdotool windowsize "$window" 700 520
  wait_for sh -c "xdotool getwindowgeometry $window | grep -q 'Geometry: 700x520'" || fail "not resized"
  keys ctrl+q
  wait_for process_gone "$zav_pid" || fail "zav did not end"
  wait "$zav_pid" || fail "exit status $?"
  zav_pid=""
  [ -s "$XDG_CONFIG_HOME/Zav/win.prp" ] || fail "no win.prp"
  [ -s "$XDG_CONFIG_HOME/Zav/zav.prp" ] || fail "no zav.prp"
  start_zav
  window=$(window_named "^Zav - \\*scratch")
  [ -n "$window" ] || fail "no window the second time"
  wait_for sh -c "xdotool getwindowgeometry $window | grep -q 'Geometry: 700x520'" ||
    fail "geometry not restored: $(xdotool getwindowgeometry "$window")"
  ;;
*)
  fail "unknown case"
  ;;
esac
echo "ok ($case_name)"
