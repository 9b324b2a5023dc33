#!/usr/bin/env bash
# Builds the Debian package of SptComm from the optimised build (preset
# default), checks it, and prints the .deb's path.
#
# The check unpacks the package into a temporary root and starts the programs
# from there, so that a package missing a file, holding one outside /usr, or
# depending on less than Qt's runtime packages fails here rather than on an
# operator's machine.
# Where lintian is installed, the release package must also pass Debian's
# own check without an error.
#
# Usage: scripts/package.sh
#        scripts/package.sh --check BUILD_DIR
# The second form is the test suite's: it packages a tree that is already
# built, into a temporary folder, uncompressed and without looking up the
# libraries' packages (the check of the files is the point, and the suite's
# time is short), checks it and removes it. It exits 77, which the suite
# counts as skipped, where dpkg is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every path of an installation, besides the manuals (PDF) that a release
# build may be given; anything else in the package is a mistake.
expected_files=(
    ./usr/bin/sptcomm
    ./usr/bin/sptctl
    ./usr/bin/sptsim
    ./usr/share/applications/sptcomm.desktop
    ./usr/share/icons/hicolor/scalable/apps/sptcomm.svg
    ./usr/share/doc/sptcomm/changelog.gz
    ./usr/share/doc/sptcomm/copyright
    ./usr/share/doc/sptcomm/examples/sptctl-monitor@.service
    ./usr/share/man/man1/sptcomm.1.gz
    ./usr/share/man/man1/sptctl.1.gz
    ./usr/share/man/man1/sptsim.1.gz
    ./usr/share/bash-completion/completions/sptctl
    ./usr/share/bash-completion/completions/sptsim
)
# What dpkg-shlibdeps finds the programs linked against, and the platform
# plugin package, which no lookup finds.
found_depends=(libqt6widgets6 libqt6gui6 libqt6core6 libqt6printsupport6 libqt6network6 libmosquitto1)
named_depends=(qt6-qpa-plugins)

fail() {
    echo "package check: $*" >&2
    exit 1
}

# Runs cpack on a configured and built tree; prints the .deb's path.
make_package() {
    local build="$1" output="$2"
    shift 2
    cpack --config "$build/CPackConfig.cmake" -B "$output" "$@" >&2
    local debs=("$output"/*.deb)
    [[ -f "${debs[0]}" ]] || fail "cpack made no .deb in $output"
    echo "${debs[0]}"
}

# check_package DEB ROOT DEPENDS...
check_package() {
    local deb="$1" root="$2"
    shift 2
    local depends
    depends="$(dpkg-deb --field "$deb" Depends)"
    for package in "$@"; do
        [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
            fail "Depends lacks $package: $depends"
    done

    local listed
    listed="$(dpkg-deb --fsys-tarfile "$deb" | tar --list | grep -v -e '/$' -e '^\./usr/share/doc/sptcomm/[^/]*\.pdf$' | sort)"
    local wanted
    wanted="$(printf '%s\n' "${expected_files[@]}" | sort)"
    [[ "$listed" == "$wanted" ]] || fail "the package holds"$'\n'"$listed"$'\n'"instead of"$'\n'"$wanted"
    local owners
    owners="$(dpkg-deb --contents "$deb" | awk '$2 != "root/root"' | head -3)"
    [[ -z "$owners" ]] || fail "files not owned by root:"$'\n'"$owners"

    dpkg-deb --extract "$deb" "$root"
    desktop-file-validate "$root/usr/share/applications/sptcomm.desktop" || fail "the desktop entry is not valid"
    local version
    version="$(dpkg-deb --field "$deb" Version)"
    for program in sptctl sptsim sptcomm; do
        local usage
        usage="$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/$program" --help)" || fail "$program --help failed"
        [[ "$usage" == "Usage: $program "* ]] || fail "$program --help did not show its usage: $usage"
        # The package and each program tell one version.
        local told
        told="$("$root/usr/bin/$program" --version)" || fail "$program --version failed"
        [[ "$told" == "$program $version" ]] || fail "$program --version says \"$told\", the package $version"
        gzip -t "$root/usr/share/man/man1/$program.1.gz" || fail "the manual page of $program is damaged"
    done
    for program in sptctl sptsim; do
        bash -c 'source "$1" && complete -p "$2"' completion "$root/usr/share/bash-completion/completions/$program" \
            "$program" >/dev/null || fail "the completion installed for $program does not complete it"
    done
}

# Debian's own check of the package, where it is installed (it is large, so
# the set-up script leaves it out): any error fails, warnings are shown.
run_lintian() {
    local deb="$1"
    if ! command -v lintian >/dev/null; then
        echo "lintian is not installed: the package was not checked against Debian's policy" >&2
        return 0
    fi
    lintian --fail-on error --info "$deb" >&2 || fail "lintian found errors in $(basename "$deb")"
}

if [[ "${1:-}" == "--check" ]]; then
    build="${2:?usage: scripts/package.sh --check BUILD_DIR}"
    if ! command -v dpkg-deb >/dev/null; then
        echo "skipped: dpkg-deb is not installed, so a Debian package can be neither made nor checked here"
        exit 77
    fi
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
    # dpkg-shlibdeps alone spends over ten seconds of CPU on the sanitizer
    # build's programs; the release check below runs it.
    deb="$(make_package "$build" "$work/output" -D CPACK_DEBIAN_COMPRESSION_TYPE=none \
        -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF)"
    check_package "$deb" "$work/root" "${named_depends[@]}"
    echo "package check passed: $(basename "$deb")"
    exit 0
fi

# Everything but the path goes to the standard error, so that the path can be
# taken with deb="$(scripts/package.sh)".
exec 3>&1 1>&2
scripts/setup.sh
cmake --preset default >/dev/null
# Only what the package holds: the tests and benchmarks are scripts/test.sh's.
cmake --build --preset default --target sptcomm sptctl sptsim manpages package_changelog
build="build/default"
rm -rf "$build/package"
deb="$(make_package "$build" "$build/package" -D CPACK_STRIP_FILES=ON)"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
check_package "$deb" "$root" "${found_depends[@]}" "${named_depends[@]}"
run_lintian "$deb"
realpath "$deb" >&3
