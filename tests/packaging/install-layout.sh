#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, compares the files with the
# expected layout and starts the installed program.
# Usage: install-layout.sh CMAKE BUILD_DIR APP_ID VERSION
set -euo pipefail
cmake=$1 build=$2 id=$3 version=$4
here=$(dirname "$0")
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT

DESTDIR="$dest" "$cmake" --install "$build" --prefix /usr >/dev/null

expected=$(sed "s/@ID@/$id/" "$here/installed-files.txt" | LC_ALL=C sort)
actual=$(cd "$dest" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
if [ "$expected" != "$actual" ]; then
    echo "installed files differ from the expected layout:"
    diff <(echo "$expected") <(echo "$actual") || true
    exit 1
fi

for size in 32 64 128; do
    file "$dest/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" | grep -q "$size x $size" \
        || { echo "icon $size x $size has another size"; exit 1; }
done

entry="$dest/usr/share/applications/$id.desktop"
exec_line=$(grep '^Exec=' "$entry")
[ "$exec_line" = "Exec=tralmira" ] || { echo "unexpected $exec_line"; exit 1; }

# The desktop entry and the AppStream metadata name the icon that is
# installed, in every size the theme has of it, and the metadata names the
# installed desktop entry.
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -n "$icon" ] || { echo "the desktop entry names no icon"; exit 1; }
for size in 32 64 128; do
    [ -f "$dest/usr/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] \
        || { echo "the desktop entry's Icon=$icon is not installed at $size x $size"; exit 1; }
done
metainfo="$dest/usr/share/metainfo/$id.metainfo.xml"
stock=$(sed -n 's|.*<icon type="stock">\(.*\)</icon>.*|\1|p' "$metainfo")
[ -z "$stock" ] || [ "$stock" = "$icon" ] \
    || { echo "the AppStream metadata names the icon $stock, the desktop entry $icon"; exit 1; }
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$dest/usr/share/applications/$launchable" ] \
    || { echo "the AppStream metadata launches '$launchable', which is not installed"; exit 1; }

export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$dest/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
reported=$("$dest/usr/bin/tralmira" --version)
[ "$reported" = "Tralmira $version" ] || { echo "reported '$reported', not version $version"; exit 1; }

# Started for real, it keeps running until it is closed.
"$dest/usr/bin/tralmira" &
program=$!
sleep 1
kill -0 "$program" 2>/dev/null || { echo "the installed program did not keep running"; exit 1; }
kill "$program"
wait "$program" 2>/dev/null || true
echo "installed layout and version $version as expected"
