#!/bin/sh
# Checks the zav program's answers to --version, --help and a bad option.
zav=$1
fail() { echo "FAIL: $*"; exit 1; }

out=$("$zav" --version) || fail "--version exited $?"
echo "$out" | grep -Eq '^Zav [0-9]+\.[0-9]+\.[0-9]+$' || fail "--version printed '$out'"

out=$("$zav" --help) || fail "--help exited $?"
echo "$out" | grep -q '^Usage: zav' || fail "--help printed '$out'"

"$zav" --bogus >/dev/null 2>/tmp/zav-usage-$$
status=$?
err=$(cat /tmp/zav-usage-$$); rm -f /tmp/zav-usage-$$
[ $status -eq 2 ] || fail "unknown option exited $status"
echo "$err" | grep -q "unknown option '--bogus'" || fail "unknown option said '$err'"
echo ok
