#!/usr/bin/env bash
# What every one of the three programs answers as Debian's command-line
# programs do: --help the usage on standard output, --version its name and
# the one version of the build, and an unknown option one line naming it and
# the hint where to look, on standard error, with exit status 2.
# Usage: conventions_test.sh PROGRAM_DIR VERSION PROGRAM...
set -uo pipefail
programs="$1"
version="$2"
shift 2
export QT_QPA_PLATFORM=offscreen

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run PROGRAM ARGUMENT...: sets out, err and status.
run() {
    local program="$1"
    shift
    local errors
    errors="$(mktemp)"
    out="$("$programs/$program" "$@" 2>"$errors")"
    status=$?
    err="$(cat "$errors")"
    rm -f "$errors"
}

for program in "$@"; do
    for help in --help -h; do
        run "$program" "$help"
        [[ $status == 0 && $out == "Usage: $program "* && -z $err ]] ||
            fail "$program $help: status $status, output '${out:0:60}', errors '$err'"
    done
    run "$program" --version
    [[ $status == 0 && $out == "$program $version" && -z $err ]] ||
        fail "$program --version: status $status, output '$out', errors '$err', not '$program $version'"
    run "$program" --no-such-option
    [[ $status == 2 && -z $out && $err == "$program: unknown option --no-such-option"$'\n'"Try '$program --help'." ]] ||
        fail "$program --no-such-option: status $status, output '$out', errors '$err'"
done

if ((failures)); then
    exit 1
fi
echo "help, version and unknown options answered as expected"
