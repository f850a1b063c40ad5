#!/usr/bin/env bash
# debian/changelog's newest entry packages the version that CMakeLists.txt's
# project() gives, as a Debian revision of it.
# Usage: debian-source-version.sh SOURCE_DIR VERSION
set -euo pipefail
source_dir=$1 version=$2
said=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
[[ "$said" == "$version"-* ]] \
    || { echo "debian/changelog's newest entry is $said, not a revision of $version"; exit 1; }
echo "debian/changelog packages $version as $said"
