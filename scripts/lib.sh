# Shared by the set-up scripts: installing what the build needs, configuring, building.
# shellcheck shell=bash

TILORA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the build and the tests need.
TILORA_BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libsqlite3-dev nlohmann-json3-dev libglib2.0-dev libxkbcommon-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev openssl
  libxcb1-dev libxcb-randr0-dev libxcb-icccm4-dev libxcb-xfixes0-dev
  libxcb-xinput-dev libxcb-xkb-dev libxkbcommon-x11-dev libxcb-xtest0-dev
  xvfb openbox x11-xserver-utils x11-xkb-utils xkb-data desktop-file-utils xcompmgr
  xfwm4 dbus-daemon fluxbox icewm metacity
)

# Debian packages the matrix run (tests/x11/matrix) adds: the real
# applications it opens under each window manager.
TILORA_MATRIX_PACKAGES=(xterm rxvt-unicode gtk-3-examples zenity)

# Debian packages the X11 benchmarks (bench/x11) add to the build's: the tools
# they measure Tilora against, and XTest to type with. The tests do not run them.
TILORA_BENCH_PACKAGES=(xbindkeys wmctrl devilspie2 alttab libxcb-xtest0-dev)

# Debian packages scripts/package adds to the build's: dpkg-shlibdeps (dpkg-dev)
# works out the package's dependencies, with file telling binaries apart; man
# renders the man page in tests/package/check.sh.
TILORA_PACKAGE_PACKAGES=(dpkg-dev file man-db)

# Debian packages scripts/run adds for its private desktop and scripts/screenshot:
# a panel with a tray (trayer), sample windows (x11-apps), xprop (x11-utils),
# xdotool to click around, ImageMagick's import for screenshots.
TILORA_RUN_PACKAGES=(
  xvfb openbox x11-xserver-utils x11-utils trayer x11-apps xdotool imagemagick
)


# Installs the named Debian packages that are not installed yet.
tilora_install_packages() {
  local missing=()
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Configures and builds into $1 (default: build/).
tilora_build() {
  local build_dir="${1:-$TILORA_ROOT/build}"
  local werror=OFF
  [ -n "${CI:-}" ] && werror=ON
  cmake -S "$TILORA_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTILORA_WERROR="$werror"
  cmake --build "$build_dir" -j "$(nproc)"
}
