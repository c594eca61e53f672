#!/usr/bin/env bash
# The program built with AddressSanitizer, ended with SIGTERM while keys are
# typed, N times (20 by default): every run must end cleanly, without a report.
# Builds into build-asan/ beside build/ (or $TILORA_ASAN_BUILD).
#   tests/x11/e2e/asan-exit.sh [N]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib.sh"

runs="${1:-20}"
build="${TILORA_ASAN_BUILD:-$TILORA_ROOT/build-asan}"
tilora_install_packages "${TILORA_BUILD_PACKAGES[@]}"
cmake -S "$TILORA_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O1 \
  -DTILORA_SANITIZE=address -DTILORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target tilora tilora_tests_x11_e2e tilora_test_client

# Leaks at exit are not what this looks for; any other report fails the run
# (the program then exits with 66) and is kept in $reports.
reports="$build/asan-exit-reports"
rm -rf "$reports" && mkdir -p "$reports"
export ASAN_OPTIONS="detect_leaks=0:exitcode=66:log_path=$reports/report"
status=0
"$build/tests/tilora_tests_x11_e2e" \
  --gtest_filter='TiloraProgramTest.TerminatedWhileKeysAreTypedItEndsAsAQuitDoes' \
  --gtest_repeat="$runs" --gtest_brief=1 || status=$?
if compgen -G "$reports/report*" >/dev/null; then
  cat "$reports"/report*
  echo "asan-exit: AddressSanitizer reported (kept in $reports)" >&2
  exit 1
fi
[ "$status" -eq 0 ] || exit "$status"
echo "asan-exit: $runs runs, no report"
