#!/usr/bin/env bash
# Debian's own tools on the source package, in a clean Debian 12 root with
# arm64 and armhf beside (scripts/debian-source): as root, or through sudo
# where it asks for no password. Skipped (status 77) where neither is
# there, and from inside a Debian root, whose own run tries the package.
set -euo pipefail
cd "$1"
if [ -n "${TRALMIRA_DEBIAN_ROOT:-}" ]; then
    echo "skipped: inside a Debian root, whose own run tries the source package there"
    exit 77
fi
if [ "$(id -u)" -eq 0 ]; then
    exec scripts/debian-source
fi
if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    exec sudo scripts/debian-source
fi
echo "skipped: making a Debian root needs root or sudo without a password (mount, chroot)"
exit 77
