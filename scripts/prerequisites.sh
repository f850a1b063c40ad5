# Sourced by scripts/run and scripts/test: installs the Debian packages that
# are missing, and nothing when all are there.

# ensure_packages PACKAGE...
ensure_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "==> installing ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "error: need root or sudo to install ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# What building and starting the program needs.
build_packages=(
    g++ cmake ninja-build pkgconf
    qt6-base-dev libgl-dev
    fonts-liberation2 fontconfig
)

# What the tests need on top: GoogleTest, an X server for the real-window
# tests and the X libraries they drive it with, and the tools that validate
# and build the desktop files, the Windows resources and the Debian package.
test_packages=(
    libgtest-dev valgrind
    xvfb xauth libx11-dev libxtst-dev
    desktop-file-utils appstream binutils-mingw-w64-x86-64 dpkg-dev file
)
