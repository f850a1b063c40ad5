#!/usr/bin/env bash
# Compiles the generated .rc with MinGW's windres, reads the resource object
# back and checks that it holds the icon, the application manifest and the
# version record.
# Usage: windows-resource.sh WINDRES RC_FILE VERSION
set -euo pipefail
windres=$1 rc=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The host's preprocessor will do: the file includes no Windows headers.
"$windres" --preprocessor=cpp --preprocessor-arg=-DRC_INVOKED -i "$rc" -o "$work/tralmira.res.o"
"$windres" -i "$work/tralmira.res.o" -O rc -o "$work/decompiled.rc"

fail=0
expect() {
    grep -qF -- "$1" "$work/decompiled.rc" || { echo "missing from the resources: $1"; fail=1; }
}
expect 'FILEVERSION 1, 0, 0, 0'
expect 'PRODUCTVERSION 1, 0, 0, 0'
expect "VALUE \"FileVersion\", \"$version\""
expect "VALUE \"ProductVersion\", \"$version\""
expect 'VALUE "ProductName", "Tralmira"'
expect 'FILETYPE 0x1'
expect 'RT_GROUP_ICON'
expect '"\040\040\000\000", 1, 8,' # one 32 x 32 image, 8 bits per pixel
# The manifest: the user's own rights, made for Windows 10 and 11, and the
# per-monitor scaling Qt sets itself.
expect '1 24 /* RT_MANIFEST */'
expect 'level=""asInvoker""'
expect 'supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""'
expect '>PerMonitorV2</dpiAwareness>'
# The description is Bulgarian: "Тралмира" in UTF-16.
expect 'VALUE "FileDescription", L"\x0422\x0440\x0430\x043b\x043c\x0438\x0440\x0430'
[ "$fail" -eq 0 ] && echo "icon, manifest and version $version in the Windows resources"
exit "$fail"
