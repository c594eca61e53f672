#!/usr/bin/env bash
# Installs the Debian package made by scripts/package on this machine, checks
# what it carries, and removes it again. Needs root (or sudo); fails at the
# first step that does not hold.
#   tests/package/check.sh [PACKAGE.deb]     (default: the one in build/)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

step() {
  echo "== $*"
}

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

installed() {
  dpkg-query -W -f='${Status}' tilora 2>/dev/null | grep -q "install ok installed"
}

# On a failure after the installation, the machine is left without the package.
remove_after_failure() {
  local status=$?
  if [ "$status" -ne 0 ] && installed; then
    echo "== remove the package after the failure"
    $sudo dpkg -r tilora >/dev/null || true
  fi
}

find_package() {
  local found=("$TILORA_ROOT"/build/tilora_*.deb)
  [ -f "${found[0]}" ] || fail "no tilora_*.deb in build/ (run scripts/package)"
  [ ${#found[@]} -eq 1 ] || fail "more than one tilora_*.deb in build/: ${found[*]}"
  echo "${found[0]}"
}

if [ $# -ge 1 ]; then
  [ -f "$1" ] || fail "$1 is not a file"
  package="$(realpath "$1")"
else
  package="$(find_package)"
fi
version="$(dpkg-deb --field "$package" Version)"
version="${version%-*}"

step "install $package"
trap remove_after_failure EXIT
if ! $sudo dpkg -i "$package"; then
  step "install the missing dependencies"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -f -y -q ||
    fail "the package's dependencies cannot be installed"
fi
installed || fail "dpkg does not list tilora as installed"

step "/usr/bin/tilora --version prints tilora $version, without an X display"
printed="$(env -u DISPLAY timeout 10 /usr/bin/tilora --version </dev/null)" ||
  fail "tilora --version failed"
echo "$printed"
[[ "$printed" =~ ^tilora\ ${version//./\\.}\ \(build\ [0-9]+\)$ ]] ||
  fail "tilora --version printed \"$printed\", not \"tilora $version (build N)\""

step "desktop-file-validate /usr/share/applications/tilora.desktop"
desktop-file-validate /usr/share/applications/tilora.desktop ||
  fail "the desktop entry is not valid"

step "man -l renders /usr/share/man/man1/tilora.1.gz without warnings"
warnings="$(MANWIDTH=80 man --warnings -l /usr/share/man/man1/tilora.1.gz 2>&1 >/dev/null)" ||
  fail "man failed"
[ -z "$warnings" ] || fail "man warned: $warnings"

step "dpkg -L tilora lists the README"
dpkg -L tilora | grep -qx /usr/share/doc/tilora/README.md || fail "the README is not in the package"

step "dpkg -L tilora lists the desktop program"
dpkg -L tilora | grep -qx /usr/libexec/tilora/tilora-desktop ||
  fail "the desktop program is not in /usr/libexec/tilora"

step "remove the package"
$sudo dpkg -r tilora
[ ! -e /usr/bin/tilora ] || fail "/usr/bin/tilora is still there after dpkg -r"
[ ! -e /usr/libexec/tilora/tilora-desktop ] || fail "the desktop program is still there after dpkg -r"

echo "The package installs, works and removes cleanly."
