#!/usr/bin/env bash
# Builds SptComm and runs it against a simulated line of scanners: the program
# with its own simulated line (sptcomm --simulate) when there is a display;
# otherwise the line in this terminal (sptsim, watched with sptctl monitor).
# Either way the built-in demonstration steers the scanners: within the first
# minute a burner trips and is lit again, one scanner misses a few polls and
# another falls silent.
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
    exec "$bin/sptcomm" --simulate --scenario demo "$@"
fi

echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): watching the simulated line in this terminal."
sleep 2
work=$(mktemp -d "${TMPDIR:-/tmp}/sptcomm-demo-XXXXXX")
line="$work/line"
# What the simulator reports of each step goes to a file: the terminal is the
# monitor's table.
"$bin/sptsim" --link "$line" --wire-timing --network "$work/Demo.grf" --scenario demo \
    --scanner 1:123456:5.5 --scanner 2:354321:5.6 --scanner 3:654321:5.7 --scanner 4:712345:6.0 \
    >"$work/sptsim.out" &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
for _ in $(seq 50); do
    [ -e "$line" ] && break
    sleep 0.1
done
if [ ! -e "$line" ]; then
    cat "$work/sptsim.out"
    echo "The simulator did not start." >&2
    exit 1
fi

# The network window's watch without the window: a live table, and the
# network's log beside the network file. Ctrl-C ends the monitor, which closes
# its log as the program does; the log is shown before the folder goes (so
# the script itself lives on through that Ctrl-C).
trap ':' INT
"$bin/sptctl" monitor "$work/Demo.grf" --port "$line" --log || true
echo
echo "The network log it wrote ($work/Demo.log):"
cat "$work/Demo.log" 2>/dev/null || true
echo
