#!/usr/bin/env bash
# Installs what the X11 benchmarks need (when missing), builds Tilora and
# them, and runs them on a private Xvfb with Openbox.
#   bench/x11/run.sh [layout-key|command|rule-map|toolkit-map|guide|panel|preferences|idle|startup|all] [repetitions] [window managers for toolkit-map...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"

tilora_install_packages "${TILORA_BUILD_PACKAGES[@]}" "${TILORA_BENCH_PACKAGES[@]}"
tilora_build "$TILORA_ROOT/build"
exec "$TILORA_ROOT/build/bench/x11/tilora_bench_x11" "$@"
