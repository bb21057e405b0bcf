#!/bin/sh
# Installs the build into a temporary prefix and checks the layout: the program with
# its installation files in one directory, a working `zav` command on the PATH, the
# desktop entry (validated when desktop-file-validate is there) and the icons.
#   install_layout.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install_layout: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in lib/zav/zav lib/zav/english.prp lib/zav/zav.syn lib/zav/z/startup.z lib/zav/bmp/zav.png \
            share/applications/zav.desktop share/icons/hicolor/scalable/apps/zav.svg \
            share/icons/hicolor/48x48/apps/zav.png; do
  [ -f "$prefix/$file" ] || fail "missing $file"
done
[ -L "$prefix/bin/zav" ] || fail "bin/zav is not a link"
[ ! -e "$prefix/lib/zav/README.md" ] || fail "the data folder's README was installed"

# The command finds its installation files through the link, from anywhere.
config=$(mktemp -d)
trap 'rm -rf "$prefix" "$config"' EXIT
out=$(cd / && XDG_CONFIG_HOME=$config PATH="$prefix/bin:$PATH" zav --batch --startup --exec 'print(getZavDir());')
expected=$(printf 'Loading startup.z\n%s' "$(cd "$prefix/lib/zav" && pwd -P)")
[ "$out" = "$expected" ] || fail "zav --batch --startup printed: $out"

# A moved installation still works: the link is relative.
mv "$prefix" "$prefix.moved"
prefix=$prefix.moved
trap 'rm -rf "$prefix" "$config"' EXIT
XDG_CONFIG_HOME=$config "$prefix/bin/zav" --version >/dev/null || fail "the moved installation does not start"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/zav.desktop" || fail "the desktop entry is not valid"
fi
grep -q '^Exec=zav %F$' "$prefix/share/applications/zav.desktop" || fail "the desktop entry does not run zav"
echo "installed layout is complete"
