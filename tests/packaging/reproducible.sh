#!/usr/bin/env bash
# Makes an artefact twice, each time from a copy of the source tree of its
# own, and checks that the bytes are the same. The second copy is made
# later, in a folder of another name and depth, and built with another
# umask, time zone, locale and number of cores: none of them may show in
# what is made. Where the artefacts differ, diffoscope says how.
# Usage: reproducible.sh SOURCE_DIR SCRIPT FILE_PATTERN...
#   e.g. reproducible.sh . scripts/package 'tralmira_*.deb'
# The script installs nothing: the pass that runs this test installed what
# it needs before the tests began.
set -euo pipefail
export TRALMIRA_NO_INSTALL=1
source_dir=$(cd "$1" && pwd) script=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tree as a fresh clone has it.
# copy_tree FOLDER TAR_OPTION...
source "$source_dir/scripts/tree.sh"
copy_tree() {
    local into=$1
    shift
    mkdir -p "$into"
    tree_as_cloned "$source_dir" | tar --no-same-permissions "$@" -xf - -C "$into"
}

cores=$(nproc)
fewer=$(( cores > 1 ? cores / 2 : 1 ))
copy_tree "$work/first/tralmira"
echo "==> first build, in $work/first/tralmira"
(cd "$work/first/tralmira" && "$script") > "$work/first.log" 2>&1 \
    || { tail -n 40 "$work/first.log"; exit 1; }

# Checked out a second later under the other umask, as a clone is: every
# file with a new time and other modes.
sleep 1
(umask 002 && copy_tree "$work/second/another/place" --touch)
echo "==> second build, in $work/second/another/place, on $fewer of $cores cores"
(cd "$work/second/another/place" && umask 002 \
    && env TZ=Asia/Tokyo LANG=bg_BG.UTF-8 LC_ALL= LANGUAGE=bg taskset -c "0-$(( fewer - 1 ))" "$script") \
    > "$work/second.log" 2>&1 || { tail -n 40 "$work/second.log"; exit 1; }

fail=0
for pattern in "$@"; do
    first=$(cd "$work/first/tralmira/dist" && ls $pattern)
    second=$(cd "$work/second/another/place/dist" && ls $pattern)
    if [ "$first" != "$second" ]; then
        echo "the two builds made differently named files: '$first' and '$second'"
        fail=1
        continue
    fi
    a=$work/first/tralmira/dist/$first b=$work/second/another/place/dist/$second
    if cmp -s "$a" "$b"; then
        echo "same bytes: $first $(sha256sum < "$a" | cut -c1-64)"
    else
        echo "DIFFERENT: $first"
        diffoscope --text - --max-report-size 200000 "$a" "$b" | head -n 300 || true
        fail=1
    fi
done
exit $fail
