#!/usr/bin/env bash
# Builds SptComm and runs every test: all of them under AddressSanitizer with
# UndefinedBehaviorSanitizer (which builds the three programs too), then those
# that run threads of the program (the link worker, the monitor's publisher,
# the simulator's server) under ThreadSanitizer (Qt itself is not built for it,
# so the GUI is left out there). Most tests wait on the line rather than
# compute, so several run at once, and the next preset builds (at a lower
# priority, its output kept until it is done) while the tests of the one
# before run. `scripts/test.sh default` runs them on the plain optimised build,
# with the benchmarks.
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

build_log="$(mktemp)"
trap 'rm -f "$build_log"' EXIT

echo "=== ${presets[0]}: configure and build"
cmake --preset "${presets[0]}" >/dev/null
cmake --build --preset "${presets[0]}"
for ((i = 0; i < ${#presets[@]}; i++)); do
    next=""
    if ((i + 1 < ${#presets[@]})); then
        next="${presets[i + 1]}"
        echo "=== ${next}: configure and build, beside the tests of ${presets[i]}"
        cmake --preset "$next" >/dev/null
        nice -n 10 cmake --build --preset "$next" >"$build_log" 2>&1 &
        builder=$!
    fi
    echo "=== ${presets[i]}: test"
    tested=0
    ctest --preset "${presets[i]}" || tested=$?
    if [[ -n "$next" ]]; then
        built=0
        wait "$builder" || built=$?
        cat "$build_log"
        if ((built != 0)); then
            echo "=== ${next}: build failed" >&2
            exit "$built"
        fi
    fi
    if ((tested != 0)); then
        exit "$tested"
    fi
done
