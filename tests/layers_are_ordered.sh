#!/bin/sh
# Fails when a source file includes a header of a folder that comes later in the
# layer order given on the command line (lowest layer first).
root=$1
shift
layers="$*"
status=0
later="$layers"
for folder in $layers; do
  later=${later#"$folder"}
  later=${later# }
  [ -d "$root/$folder" ] || continue
  for upper in $later; do
    if grep -rnE "#[[:space:]]*include[[:space:]]*\"$upper/" "$root/$folder"; then
      echo "$folder/ must not include $upper/" >&2
      status=1
    fi
  done
done
[ $status -eq 0 ] && echo "every folder includes only the layers below it: $layers"
exit $status
