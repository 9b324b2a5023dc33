#!/usr/bin/env bash
# Start-up of the program: milliseconds from the process start to the main
# window shown and to the end of start-up (with the network of four simulated
# scanners open), and the resident memory then. Runs the program RUNS times
# (default 10) and prints each run and the median.
#
#   bench/gui_startup.sh [path/to/sptcomm] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."

program="${1:-build/default/src/cmd/sptcomm}"
runs="${2:-10}"
if [ ! -x "$program" ]; then
    echo "no program at $program (build it first, or name it)" >&2
    exit 1
fi

# Settings of its own, so the operator's stay untouched and no first-run or
# getting-started dialog waits; without a display the offscreen platform.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export XDG_CONFIG_HOME="$scratch/config"
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p -m 700 "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
fi

shown=()
complete=()
memory=()
printf '%-5s %18s %22s %16s\n' run "window shown (ms)" "start-up complete (ms)" "resident (kB)"
for run in $(seq "$runs"); do
    output="$("$program" --no-splash --simulate 4 --exit-when-shown 2>/dev/null)"
    s=$(sed -n 's/^main window shown after \([0-9]*\) ms$/\1/p' <<<"$output")
    c=$(sed -n 's/^start-up complete after \([0-9]*\) ms$/\1/p' <<<"$output")
    m=$(sed -n 's/^resident memory \([0-9]*\) kB$/\1/p' <<<"$output")
    printf '%-5s %18s %22s %16s\n' "$run" "$s" "$c" "$m"
    shown+=("$s")
    complete+=("$c")
    memory+=("$m")
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
printf '%-5s %18s %22s %16s\n' median "$(median "${shown[@]}")" "$(median "${complete[@]}")" "$(median "${memory[@]}")"
