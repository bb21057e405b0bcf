# Shared by ./run and ./test: installs the Debian packages the build needs (only
# those missing) and configures and builds one build tree.
#   zav_setup <preset>   preset: default, asan or tsan (see CMakePresets.json)

ZAV_PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool desktop-file-utils"

zav_install_packages() {
  missing=""
  for package in $ZAV_PACKAGES "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
      || missing="$missing $package"
  done
  [ -z "$missing" ] && return 0
  echo "Installing:$missing"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get update -q || return 1
  $sudo_cmd env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing || return 1
}

zav_setup() {
  preset=${1:-default}
  zav_install_packages || { echo "could not install the build packages" >&2; return 1; }
  cmake --preset "$preset" >/dev/null || return 1
  cmake --build --preset "$preset" || return 1
}
