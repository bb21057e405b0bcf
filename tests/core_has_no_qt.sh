#!/bin/sh
# Fails when a source file of a core folder includes a Qt header.
#   core_has_no_qt.sh ROOT CORE_FOLDER... -- GUI_FOLDER...
# A window folder nested in a core folder (view/window) is not part of the core.
root=$1
shift
core=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  core="$core $1"
  shift
done
[ $# -gt 0 ] && shift
excluded=""
for gui in "$@"; do
  case $gui in */*) excluded="$excluded --exclude-dir=${gui##*/}" ;; esac
done
status=0
for folder in $core; do
  [ -d "$root/$folder" ] || continue
  # shellcheck disable=SC2086
  if grep -rnE $excluded '#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]+|Qt[A-Za-z]*/)' "$root/$folder"; then
    status=1
  fi
done
[ $status -eq 0 ] && echo "no Qt header in:$core"
exit $status
