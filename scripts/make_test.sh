#!/usr/bin/env bash
# What `make test` does once its build is configured:
#   scripts/make_test.sh BUILD_DIR JOBS
# builds the sanitized build and runs every test of it. The window tests (tests/desktop/) play
# minutes of the host's clock and need little of the processors meanwhile: they start as soon as
# the program and its data set are built, beside the rest of the build and the other tests, and
# their report follows the others'. Ends with 1 when anything failed.
set -euo pipefail
dir=$1
jobs=$2

cmake --build "$dir" -j "$jobs" --target RZQQV sample_data
# The tests' own folders of a run before are no use any more: they only fill the disk.
rm -rf "$dir/test-tmp"

# The window tests in a process group of their own (setsid), so that the X server and the programs
# they started end with them when `make test` is stopped or its build fails.
window_log="$dir/tests/desktop/window_tests.log"
setsid ctest --test-dir "$dir/tests/desktop" --output-on-failure > "$window_log" 2>&1 &
window=$!
stop_window() {
  if [ -n "$window" ]; then
    kill -TERM -- "-$window" 2>/dev/null || true
    sleep 5
    kill -KILL -- "-$window" 2>/dev/null || true
    window=""
  fi
}
trap stop_window EXIT
trap 'exit 130' INT TERM

cmake --build "$dir" -j "$jobs"
status=0
ctest --test-dir "$dir" --output-on-failure -j "$jobs" -LE '^desktop$' || status=1
python3 scripts/file_cycles.py --min 9 --ceiling scripts/file_cycles_ceiling.txt || status=1
echo "Waiting for the window tests (tests/desktop) ..."
wait "$window" || status=1
window=""
cat "$window_log"
exit "$status"
