#!/usr/bin/env bash
# Two runs of scripts/windows --qt-only started together on one new Qt cache,
# as two checkouts on one machine do: both succeed, one waits for the other,
# Qt is built once and stands complete in the cache, and nothing half-built
# is left. Qt's own build is played by stand-ins for apt-get and apt-cache
# (Debian's source package) and for cmake (building and installing Qt),
# which take a few seconds: what is tried is the lock and the move into the
# cache, not Qt.
# Usage: shared-qt-cache.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)

cat > "$work/bin/apt-cache" <<EOF
#!/bin/sh
[ "\$1" = showsrc ] && echo "Version: $qt_version"
exit 0
EOF
# The source package: a configure that notes its arguments where it runs,
# and the licences that go with the DLLs.
cat > "$work/bin/apt-get" <<'EOF'
#!/bin/sh
[ "$1" = source ] || exit 1
mkdir -p qt6-base-stand-in/LICENSES
touch qt6-base-stand-in/LICENSES/LGPL-3.0-only.txt qt6-base-stand-in/LICENSES/GPL-3.0-only.txt
printf '#!/bin/sh\necho "$@" > configured\n' > qt6-base-stand-in/configure
chmod +x qt6-base-stand-in/configure
EOF
# Building lasts until the other run has said that it waits (a minute at
# most, so that a run that never waits fails the test rather than hangs it)
# and is counted; installing puts a DLL under the prefix that configure was
# given, below DESTDIR.
cat > "$work/bin/cmake" <<EOF
#!/bin/bash
case "\$1" in
    --build)
        for _ in \$(seq 600); do
            grep -qs "another run is building Qt for Windows" "$work"/run*.log && break
            sleep 0.1
        done
        echo built >> "$work/builds" ;;
    --install)
        prefix=\$(sed -n 's/^-prefix \([^ ]*\) .*/\1/p' "\$2/configured")
        mkdir -p "\$DESTDIR\$prefix/bin" && echo dll > "\$DESTDIR\$prefix/bin/Qt6Core.dll" ;;
    *) exit 1 ;;
esac
EOF
chmod +x "$work/bin"/*

export TRALMIRA_CACHE=$work/cache PATH=$work/bin:$PATH
pids=()
for run in 1 2; do
    (cd "$source_dir" && scripts/windows --qt-only) > "$work/run$run.log" 2>&1 &
    pids+=($!)
done
fail=0
for run in 1 2; do
    if ! wait "${pids[run - 1]}"; then
        echo "run $run failed:"
        sed 's/^/    /' "$work/run$run.log"
        fail=1
    fi
done

waited=$( { grep -l "another run is building Qt for Windows" "$work"/run*.log || true; } | wc -l)
builds=$(wc -l < "$work/builds" 2>/dev/null || echo 0)
qt_prefix=$(cd "$source_dir" && scripts/windows --print-qt || true)
[ "$waited" -eq 1 ] || { echo "runs that waited for the other: $waited, not 1"; fail=1; }
[ "$builds" -eq 1 ] || { echo "Qt was built $builds times, not once"; fail=1; }
[ -n "$qt_prefix" ] && [ -f "$qt_prefix/.complete" ] && [ -f "$qt_prefix/bin/Qt6Core.dll" ] \
    && [ -f "$qt_prefix/licenses/LGPL-3.0-only.txt" ] \
    || { echo "no complete Qt in the cache"; find "$work/cache" | sed 's/^/    /'; fail=1; }
left=$(find "$work/cache/windows-qt" -mindepth 1 -maxdepth 1 -type d -name 'building-*' | wc -l)
[ "$left" -eq 0 ] || { echo "a work folder was left in the cache"; fail=1; }
[ "$fail" -eq 0 ] && echo "both runs succeeded, one waited, Qt built once into $qt_prefix"
exit "$fail"
