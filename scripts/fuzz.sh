#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60),
# starting from the seed corpus in fuzz/corpus/<target>. Prints the executions
# and any crash of each; exits non-zero when a target crashed.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET ...]
set -uo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_all || exit 2

targets=("$@")
if ((${#targets[@]} == 0)); then
    for source in fuzz/*Fuzz.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi

failed=0
for target in "${targets[@]}"; do
    work="build/fuzz/corpus/$target"
    artifacts="build/fuzz/crashes/$target/"
    mkdir -p "$work" "$artifacts"
    log="build/fuzz/$target.log"
    echo "=== $target for ${seconds}s"
    build/fuzz/fuzz/"$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$artifacts" "$work" "fuzz/corpus/$target" >"$log" 2>&1
    status=$?
    runs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
    crashes=$(find "$artifacts" -type f | wc -l)
    echo "$target: ${runs:-?} executions, $crashes crash files, exit $status (log $log)"
    if ((status != 0 || crashes > 0)); then
        failed=1
    fi
done
exit $failed
