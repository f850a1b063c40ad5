#!/usr/bin/env bash
# Builds the .deb with CPack and checks its control fields and contents, then
# judges it as Debian does: lintian, hardening-check on the program, and the
# manual pages as man renders them.
# Usage: debian-package.sh CPACK BUILD_DIR APP_ID VERSION hardened|unhardened
# (a sanitizer or debug build is not built with the hardening flags)
set -euo pipefail
cpack=$1 build=$2 id=$3 version=$4 hardening=$5
here=$(dirname "$0")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && "$cpack" -G DEB -B "$out" >/dev/null)
architecture=$(dpkg --print-architecture)
deb="$out/tralmira_${version}_${architecture}.deb"
[ -f "$deb" ] || { echo "no package named $(basename "$deb")"; ls "$out"; exit 1; }

fail=0
# Read whole before grep sees it: grep -q stops at the first match, and under
# pipefail the field's reader, cut short, would fail the check.
field() { dpkg-deb --field "$deb" "$1"; }
expect_field() {
    [ "$(field "$1")" = "$2" ] || { echo "$1: '$(field "$1")', expected '$2'"; fail=1; }
}
expect_field Package tralmira
expect_field Version "$version"
expect_field Architecture "$architecture"
expect_field Section education
grep -qE '^.+ <[^@ ]+@[^@ ]+>$' <<< "$(field Maintainer)" || { echo "Maintainer: '$(field Maintainer)'"; fail=1; }
# Qt's libraries by the names of the packages that hold them here
# (libqt6core6 on Debian 12, libqt6core6t64 on Debian 13), and the serif in
# a form that both releases install without a transitional package.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for library in libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6; do
    holder=$(dpkg-query -S "/usr/lib/$multiarch/$library" 2>/dev/null | sed -n '1s/[:,].*//p')
    if [ -z "$holder" ]; then
        echo "no installed package holds /usr/lib/$multiarch/$library"; fail=1; continue
    fi
    grep -qE "(^|, )$holder( |,|$)" <<< "$(field Depends)" || { echo "Depends lacks $holder"; fail=1; }
done
fonts='fonts-liberation (>= 1:2.1) | fonts-liberation2'
grep -qF "$fonts" <<< "$(field Depends)" || { echo "Depends lacks '$fonts'"; fail=1; }
grep -q 'European roads' <<< "$(field Description)" || { echo "no description"; fail=1; }

# The package leaves the shipped serif out: it depends on Debian's.
expected=$(grep -v '^usr/share/tralmira/fonts/' "$here/installed-files.txt" \
    | sed "s|@ID@|$id|; s|^|./|" | LC_ALL=C sort)
actual=$(dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$' | LC_ALL=C sort)
if [ "$expected" != "$actual" ]; then
    echo "package contents differ from the expected layout:"
    diff <(echo "$expected") <(echo "$actual") || true
    fail=1
fi

# No error and no warning, pedantic tags included; lintian's own remark about
# running as root goes to its standard error.
tags=$(lintian --pedantic --no-tag-display-limit "$deb" 2>/dev/null | grep -E '^[EW]: ' || true)
[ -z "$tags" ] || { echo "lintian:"; echo "$tags"; fail=1; }

dpkg-deb -x "$deb" "$out/unpacked"
if [ "$hardening" = hardened ]; then
    bash "$here/hardening.sh" "$out/unpacked/usr/bin/tralmira" "$architecture" > "$out/hardening" \
        || { cat "$out/hardening"; fail=1; }
else
    echo "hardening-check left out: this build is not made with the hardening flags"
fi

for page in usr/share/man/man1/tralmira.1.gz usr/share/man/bg/man1/tralmira.1.gz; do
    said=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$out/unpacked/$page" 2>&1 >/dev/null)
    [ -z "$said" ] || { echo "man $page:"; echo "$said"; fail=1; }
done

[ "$fail" -eq 0 ] && echo "$(basename "$deb") has the expected fields and files, and Debian's checks pass"
exit "$fail"
