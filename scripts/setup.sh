#!/usr/bin/env bash
# Installs the Debian packages that building and testing SptComm needs.
# Safe to run again: it only calls apt-get when something is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ binutils clang libclang-rt-14-dev
    libgtest-dev libgmock-dev
    qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core
    xvfb xauth
    util-linux procps
    # sptctl monitor publishes over MQTT; its tests start a real broker and
    # make their TLS keys with openssl.
    libmosquitto-dev mosquitto mosquitto-clients openssl
    # scripts/package.sh: CPack finds the package's dependencies with the
    # first two; the last checks its desktop entry.
    dpkg-dev file desktop-file-utils
    # The manual pages are built from their scdoc sources; bash-completion
    # names the folder the completion is installed to.
    scdoc bash-completion
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
