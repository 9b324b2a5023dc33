#!/usr/bin/env bash
# Builds SptComm and runs it against a simulated line of scanners: the program
# with its own simulated line (sptcomm --simulate) when there is a display;
# otherwise the line in this terminal (sptsim, watched with sptctl).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset default >/dev/null
# Only the programs it runs: the tests and benchmarks are scripts/test.sh's
# to build.
cmake --build --preset default --target sptcomm sptsim sptctl

bin=build/default/src/cmd

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    # The simulated scanners live inside the program for this run; the stored
    # settings (port, password, start-up choices) are neither used nor changed.
    exec "$bin/sptcomm" --simulate "$@"
fi

echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): showing the simulated line in this terminal."
sleep 2
line="${XDG_RUNTIME_DIR:-/tmp}/sptcomm-demo-line-$$"
"$bin/sptsim" --link "$line" --wire-timing \
    --scanner 1:123456:5.5 --scanner 2:354321:5.6 --scanner 3:654321:5.7 --scanner 4:712345:6.0 &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null' EXIT INT TERM
for _ in $(seq 50); do
    [ -e "$line" ] && break
    sleep 0.1
done

echo "Simulated line at $line with scanners 1 to 4. Ctrl-C stops."
while true; do
    clear 2>/dev/null || true
    date '+%H:%M:%S'
    for address in 1 2 3 4; do
        "$bin/sptctl" status --port "$line" --address "$address" || true
        echo
    done
    sleep 1
done
