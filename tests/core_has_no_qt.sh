#!/bin/sh
# Fails when a source file of a core folder includes a Qt header.
root=$1
shift
status=0
for folder in "$@"; do
  [ -d "$root/$folder" ] || continue
  if grep -rnE '#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]+|Qt[A-Za-z]*/)' "$root/$folder"; then
    status=1
  fi
done
[ $status -eq 0 ] && echo "no Qt header in: $*"
exit $status
