#!/usr/bin/env bash
# The bash completion of sptctl and sptsim, run by bash itself on the built
# programs: each case is a command line as typed up to the Tab, and the
# words the completion offers there.
# Usage: completion_test.sh COMPLETION_SCRIPT PROGRAM_DIR
set -uo pipefail
script="$1"
PATH="$2:$PATH"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files/plant" "$work/dev/serial/by-id"
touch "$work/files/"{Boiler.grf,OLD.GRF,north.spt,trip.fsr,plant.csv,notes.txt}
touch "$work/dev/serial/by-id/usb-FTDI_USB_RS485-if00-port0" "$work/dev/ttyUSB0" "$work/dev/ttyACM1"
cd "$work/files"

# shellcheck source=/dev/null
source "$script"
complete -p sptctl sptsim >/dev/null || { echo "FAIL: sptctl and sptsim have no completion"; exit 1; }
# The machine's own serial devices would make the cases depend on it.
_spt_serial_patterns=("$work/dev/serial/by-id/*" "$work/dev/ttyUSB*" "$work/dev/ttyACM*")

failures=0
# check LINE EXPECTED: LINE ends where the Tab is pressed (a blank at its end
# starts a new word); EXPECTED the offered words, sorted, separated by blanks.
check() {
    local line="$1" expected="$2"
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _spt_complete "${COMP_WORDS[0]}"
    local offered
    offered="$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)"
    if [[ "$offered" != "$expected" ]]; then
        echo "FAIL: '$line' offers '$offered', not '$expected'"
        failures=$((failures + 1))
    fi
}

# Offered as a whole list: it holds what the programs say, unsorted sets
# compared as sorted words.
commands="$(sptctl __forms | awk '{ print $1 }' | sort -u | xargs)"
[[ "$commands" == *"status"* && "$commands" == *"grf"* ]] || { echo "FAIL: no commands from sptctl: $commands"; exit 1; }

check "sptctl " "$commands"
check "sptctl st" "status"
check "sptctl de" "detailed-status"
check "sptctl -" "--help --version"
check "sptctl help " "$commands"
check "sptctl grf " "add import new remove show"
check "sptctl spt c" "check"
# Options: those of the command, never another's.
check "sptctl status -" "--address --help --json --port"
check "sptctl monitor Boiler.grf --" "--help --json --log --mqtt --mqtt-cafile --mqtt-cert --mqtt-insecure --mqtt-keepalive --mqtt-key --mqtt-password-file --mqtt-topic --mqtt-user --no-log --port"
check "sptctl grf add Boiler.grf --address 4 --st" "--style"
# The values an option takes.
check "sptctl status --port " "$work/dev/serial/by-id/usb-FTDI_USB_RS485-if00-port0 $work/dev/ttyACM1 $work/dev/ttyUSB0"
check "sptctl status --port $work/dev/ttyU" "$work/dev/ttyUSB0"
check "sptctl grf add Boiler.grf --style " "bar picture strip"
check "sptctl record --port p --address 1 --seconds " "30 60"
check "sptctl set-active-file --file " "A B C D"
check "sptctl history --port p --address 1 " "faults first-outs identity temperature"
check "sptctl status --port p --address " ""
# Files by kind, in any case, with the folders to look into.
check "sptctl monitor " "Boiler.grf OLD.GRF plant"
check "sptctl monitor --port p " "Boiler.grf OLD.GRF plant"
check "sptctl grf import Boiler.grf " "plant plant.csv"
check "sptctl backup --port p --address 1 -o " "north.spt plant"
check "sptctl restore --port p --address 1 --yes " "north.spt plant"
check "sptctl fsr show " "plant trip.fsr"
check "sptctl record --port p --address 1 --seconds 30 -o " "plant trip.fsr"
check "sptctl history --port p --address 1 -o no" "north.spt notes.txt"
# sptsim: options alone, a repeatable one offered again.
check "sptsim --fl" "--flame"
check "sptsim --flame " "off on"
check "sptsim --link line --scanner 1:123456 --sc" "--scanner --scenario"
check "sptsim --network " "Boiler.grf OLD.GRF plant"

if ((failures)); then
    echo "$failures completion cases failed"
    exit 1
fi
echo "completion cases passed"
