#!/usr/bin/env bash
# The matrix run: installs what it needs (when missing), builds Tilora and the
# matrix, and runs the built tilora under each window manager with real
# applications. Prints a table; exits non-zero when a check failed.
#   tests/x11/matrix/run.sh [openbox|xfwm4|fluxbox|icewm|metacity ...]
# TILORA_BUILD_DIR picks the build folder (default: build).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib.sh"

tilora_install_packages "${TILORA_BUILD_PACKAGES[@]}" "${TILORA_MATRIX_PACKAGES[@]}"
build_dir="${TILORA_BUILD_DIR:-$TILORA_ROOT/build}"
[ -f "$build_dir/CMakeCache.txt" ] || tilora_build "$build_dir"
cmake --build "$build_dir" --target tilora_x11_matrix
exec "$build_dir/tests/x11/matrix/tilora_x11_matrix" "$@"
