#!/bin/sh
# Fails when a source file of a core folder includes a Qt header.
#   core_has_no_qt.sh ROOT CORE_FOLDER... -- GUI_FOLDER...
root=$1
shift
core=""
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  core="$core $1"
  shift
done
status=0
for folder in $core; do
  [ -d "$root/$folder" ] || continue
  if grep -rnE '#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]+|Qt[A-Za-z]*/)' "$root/$folder"; then
    status=1
  fi
done
[ $status -eq 0 ] && echo "no Qt header in:$core"
exit $status
