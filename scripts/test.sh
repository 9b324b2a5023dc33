#!/usr/bin/env bash
# Builds SptComm and runs every test: all of them under AddressSanitizer with
# UndefinedBehaviorSanitizer (which builds the three programs too), then those
# that run the link worker or the programs under ThreadSanitizer (Qt itself is
# not built for it, so the GUI is left out there). Most tests wait on the line
# rather than compute, so four run at once. `scripts/test.sh default` runs them
# on the plain optimised build, with the benchmarks.
# Usage: scripts/test.sh [preset ...]   (default: asan tsan)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

presets=("$@")
if ((${#presets[@]} == 0)); then
    presets=(asan tsan)
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

for preset in "${presets[@]}"; do
    echo "=== ${preset}: configure and build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    echo "=== ${preset}: test"
    ctest --preset "$preset"
done
