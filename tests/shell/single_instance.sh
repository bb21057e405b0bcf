#!/bin/bash
# End-to-end checks of the single-instance hand-over with two real zav processes on
# a private X server: usage: single_instance.sh ZAV CASE, CASE one of
#   scratch   two starts without names leave one editor with two scratch buffers
#   files     a second "zav a b c" opens the three in the running editor, in order
#   quick     a second start exits 0 at once
# Each run has its own X display, XDG_CONFIG_HOME and XDG_RUNTIME_DIR. Exits 77
# (skipped) when Xvfb or xdotool is missing.
zav=$(realpath "$1")
case_name=$2
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing: skipped"; exit 77; }

fail() { echo "FAIL: $*"; exit 1; }

work=$(mktemp -d)
xvfb_pid=
editor_pid=
cleanup() {
    [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null && wait "$editor_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    [ -n "$KEEP" ] && cat "$work/editor.log"; rm -rf "$work"
}
trap cleanup EXIT

# Waits up to 20 s for a command to succeed.
wait_for() {
    local deadline=$((SECONDS + 20))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}

# A display of our own: Xvfb picks a free number and writes it to the pipe.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 20 number <"$work/display" || fail "Xvfb did not start"
export DISPLAY=:$number
mkdir -m 700 "$work/config" "$work/runtime"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime HOME=$work
unset QT_QPA_PLATFORM
# Under the sanitizers: what the X11 platform's libraries do among themselves is
# theirs (see the files).
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export TSAN_OPTIONS="suppressions=$here/tsan.supp${TSAN_OPTIONS:+:$TSAN_OPTIONS}"
cd "$work" || fail "no work directory"
printf 'a\n' >a.txt; printf 'b\n' >b.txt; printf 'c\n' >c.txt

"$zav" >"$work/editor.log" 2>&1 &
editor_pid=$!
title() { xdotool search --name '^Zav - ' getwindowname 2>/dev/null | head -1; }
window() { xdotool search --name '^Zav - ' 2>/dev/null | head -1; }
has_title() { [ "$(title)" = "$1" ]; }
wait_for has_title "Zav - *scratch0*" || fail "the first editor showed no window (title '$(title)')"
wait_for test -S "$work/runtime/Zav2Server" || fail "the first editor does not serve"

# Runs a second start and checks that it exits 0 within the limit.
second_start() {
    local started=$SECONDS
    "$zav" "$@" >"$work/second.log" 2>&1
    local status=$?
    [ $status -eq 0 ] || fail "the second start exited $status: $(cat "$work/second.log")"
    [ $((SECONDS - started)) -le 5 ] || fail "the second start took $((SECONDS - started)) s"
    kill -0 "$editor_pid" 2>/dev/null || fail "the first editor is gone"
}

# The titles of every tab, from the current one on, by stepping with Ctrl+Tab
# until the first comes back.
tab_titles() {
    local first current previous
    xdotool windowfocus --sync "$(window)" || return 1
    first=$(title)
    echo "$first"
    current=$first
    for _ in $(seq 20); do
        previous=$current
        xdotool key ctrl+Tab
        changed() { current=$(title); [ "$current" != "$previous" ]; }
        wait_for changed || { echo "<Ctrl+Tab did not change the tab>"; return; }
        [ "$current" = "$first" ] && return
        echo "$current"
    done
}

case $case_name in
scratch)
    second_start
    wait_for has_title "Zav - *scratch1*" || fail "no second scratch buffer (title '$(title)')"
    tabs=$(tab_titles | tr '\n' '|')
    [ "$tabs" = "Zav - *scratch1*|Zav - *scratch0*|" ] || fail "tabs: $tabs"
    ;;
files)
    second_start a.txt b.txt c.txt
    wait_for has_title "Zav - $work/c.txt" || fail "c.txt was not opened last (title '$(title)')"
    tabs=$(tab_titles | tr '\n' '|')
    [ "$tabs" = "Zav - $work/c.txt|Zav - $work/a.txt|Zav - $work/b.txt|" ] || fail "tabs: $tabs"
    ;;
quick)
    second_start
    second_start
    ;;
*)
    fail "unknown case '$case_name'"
    ;;
esac
echo ok
