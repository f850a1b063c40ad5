# Sourced by scripts/run, scripts/test and the scripts they run: installs
# the Debian packages that are missing, and nothing when all are there.
# Under TRALMIRA_NO_INSTALL (set by the tests that run these scripts) it
# installs nothing and fails where a package is missing: each pass of
# scripts/test installs everything its tests need before they start, so
# that no test runs apt-get beside another.

# ensure_packages PACKAGE...
ensure_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ -n "${TRALMIRA_NO_INSTALL:-}" ]; then
        echo "error: ${missing[*]} not installed; the pass of scripts/test that runs this installs it" >&2
        return 1
    fi

    echo "==> installing ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "error: need root or sudo to install ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    # Waits for another apt or dpkg (an unattended upgrade, another build)
    # to finish rather than failing at once.
    local wait_for_lock=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait_for_lock[@]}" update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get "${wait_for_lock[@]}" install -y -q --no-install-recommends "${missing[@]}"
}

# ensure_build_dependencies [-a ARCH] [-P PROFILES]: debian/control's build
# dependencies (for that architecture and those build profiles), installed
# with apt-get build-dep where dpkg-checkbuilddeps finds any missing.
ensure_build_dependencies() {
    dpkg-checkbuilddeps "$@" 2>/dev/null && return 0
    if [ -n "${TRALMIRA_NO_INSTALL:-}" ]; then
        echo "error: the build dependencies of debian/control $* are not installed;" \
             "the pass of scripts/test that runs this installs them" >&2
        return 1
    fi
    echo "==> installing the build dependencies of debian/control $*"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "error: need root or sudo to install build dependencies" >&2; return 1; }
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
        build-dep -y -q "$@" ./
}

# The Debian release the packages are named for: the machine's own, unless
# the script that sources this names another (scripts/debian does).
if [ -z "${debian_codename:-}" ]; then
    debian_codename=$( (. /etc/os-release && echo "${VERSION_CODENAME:-}") 2>/dev/null || true)
fi

# Liberation Serif 2 is in fonts-liberation2 up to Debian 12; from Debian 13
# on it is in fonts-liberation, and fonts-liberation2 only pulls that in.
case "$debian_codename" in
    bookworm|bullseye) liberation_package=fonts-liberation2 ;;
    *) liberation_package=fonts-liberation ;;
esac

# What building and starting the program needs: the compiler and Qt, the
# Wayland platform for Wayland sessions, Qt's Bulgarian texts and the font,
# libdbus, with which the program asks the desktop's buses before Qt does,
# and libxcb, with which it asks the X server for the session bus
# dbus-launch keeps there and the window manager for the frame it adds.
build_packages=(
    g++ cmake ninja-build pkgconf
    qt6-base-dev libgl-dev qt6-wayland qt6-translations-l10n libdbus-1-dev libxcb1-dev
    "$liberation_package" fontconfig
)

# What the tests need on top: GoogleTest, an X server and a Wayland
# compositor with XWayland for the real-window tests and the X libraries they
# drive them with, a session bus with the accessibility bus and the library
# screen readers read programs with, dbus-launch, with which libdbus would
# start a session bus where none is named (a test checks that none is left),
# a font family of another size for the missing-font test, Debian's openbox
# to frame the window as a pupil's desktop does, Qt's GTK platform theme,
# which brings GTK's own accessibility bridge into the program, fonts-liberation
# (on Debian 12 an older Liberation Serif beside the program's, as a machine
# with Chromium has it), and the tools that validate and build the desktop
# files, the Windows resources and the Debian package, and tell how two
# builds differ where they should not.
test_packages=(
    libgtest-dev valgrind
    xvfb xauth libx11-dev libxtst-dev weston xwayland fonts-dejavu-core openbox
    qt6-gtk-platformtheme fonts-liberation
    dbus-daemon dbus-x11 at-spi2-core libatspi2.0-dev
    desktop-file-utils appstream binutils-mingw-w64-x86-64 dpkg-dev file
    lintian devscripts man-db diffoscope-minimal
)

# What making the source package and its .deb with dpkg-buildpackage needs
# beyond building (scripts/package); the rest is debian/control's.
source_package_packages=(
    build-essential debhelper dpkg-dev
)

# What trying the source package as Debian does needs on top, in a root of
# its own (scripts/check-source-package): Debian's checker, autopkgtest and
# piuparts with mmdebstrap for piuparts' own root, hardening-check, and what
# debian/tests/window drives the window with.
source_package_check_packages=(
    lintian devscripts autopkgtest piuparts mmdebstrap
    xvfb xauth xdotool xclip imagemagick
)

# What cross-building for the ARM architectures of the Raspberry Pis and
# running the programs made there needs (scripts/debian-source): the cross
# compilers and qemu-user; the libraries come with each architecture's
# build dependencies.
cross_architectures=(arm64 armhf)
cross_packages=(
    crossbuild-essential-arm64 crossbuild-essential-armhf qemu-user-static
)

# What making and entering a Debian root needs (scripts/debian-root.sh):
# mmdebstrap, and mount, which a minimal root may lack.
debian_root_packages=(
    mmdebstrap mount
)

# What the Windows build needs on top of building: the MinGW-w64 cross
# compiler, the tools that fetch and unpack Debian's Qt source, the zip tool
# and msitools for the MSI. Qt's Bulgarian translations come with
# build_packages.
windows_packages=(
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev zip wixl msitools
)

# What trying the Windows build needs: Wine, its own fonts for the prefix,
# and unzip to unpack the zip as a teacher would.
wine_packages=(
    wine wine64 fonts-wine unzip
)

# What the web page needs: Emscripten (with Node.js) to compile the program
# to plain JavaScript, fontTools to cut the fonts down to the page's characters.
web_packages=(
    cmake ninja-build emscripten fonttools
)

# What trying the web page needs: Chromium, which the tests drive through
# the DevTools protocol, and Firefox ESR, driven through WebDriver BiDi;
# pdftotext to read the printed page; Orca with speech-dispatcher, on an X
# server and buses of its own, typed at with xdotool, in a process
# namespace whose own /proc is mounted with mount; WebKitGTK's WebDriver for
# the page in WebKit.
web_test_packages=(
    chromium firefox-esr webkit2gtk-driver poppler-utils
    orca speech-dispatcher speech-dispatcher-audio-plugins libao4 xvfb xdotool dbus-daemon at-spi2-core
    mount
)

# What fetching the web tests' browser driver needs: the certificate
# authorities npm's registry is reached with, and npm, where Node.js did
# not bring it.
web_driver_packages=(ca-certificates)
command -v npm >/dev/null || web_driver_packages+=(npm)

# ensure_web_test_tools: the packages the page and its tests need, and the
# driver below.
ensure_web_test_tools() {
    ensure_packages "${web_packages[@]}" "${web_test_packages[@]}" "${web_driver_packages[@]}"
    install_web_test_driver
}

# install_web_test_driver: the browser driver pinned in
# tests/web/package-lock.json, into tests/web/node_modules.
install_web_test_driver() {
    echo "==> installing the browser driver for the web tests"
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error < /dev/null)
}
