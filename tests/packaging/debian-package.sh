#!/usr/bin/env bash
# Builds the .deb with CPack and checks its control fields and contents.
# Usage: debian-package.sh CPACK BUILD_DIR APP_ID VERSION
set -euo pipefail
cpack=$1 build=$2 id=$3 version=$4
here=$(dirname "$0")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && "$cpack" -G DEB -B "$out" >/dev/null)
architecture=$(dpkg --print-architecture)
deb="$out/tralmira_${version}_${architecture}.deb"
[ -f "$deb" ] || { echo "no package named $(basename "$deb")"; ls "$out"; exit 1; }

fail=0
field() { dpkg-deb --field "$deb" "$1"; }
expect_field() {
    [ "$(field "$1")" = "$2" ] || { echo "$1: '$(field "$1")', expected '$2'"; fail=1; }
}
expect_field Package tralmira
expect_field Version "$version"
expect_field Architecture "$architecture"
expect_field Section education
field Maintainer | grep -qE '^.+ <[^@ ]+@[^@ ]+>$' || { echo "Maintainer: '$(field Maintainer)'"; fail=1; }
for dependency in libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation2; do
    field Depends | grep -qE "(^|, )$dependency( |,|$)" || { echo "Depends lacks $dependency"; fail=1; }
done
field Description | grep -q 'European roads' || { echo "no description"; fail=1; }

expected=$(sed "s|@ID@|$id|; s|^|./|" "$here/installed-files.txt" | LC_ALL=C sort)
actual=$(dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$' | LC_ALL=C sort)
if [ "$expected" != "$actual" ]; then
    echo "package contents differ from the expected layout:"
    diff <(echo "$expected") <(echo "$actual") || true
    fail=1
fi
[ "$fail" -eq 0 ] && echo "$(basename "$deb") has the expected fields and files"
exit "$fail"
