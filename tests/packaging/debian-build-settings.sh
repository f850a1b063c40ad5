#!/usr/bin/env bash
# What debian/ asks of Debian's build, read from debian/ itself without
# building: every hardening feature that dpkg-buildflags has, and the
# package's dependencies on the libraries its program links with.
# Usage: debian-build-settings.sh SOURCE_DIR
set -euo pipefail
debian=$1/debian
unset DEB_BUILD_MAINT_OPTIONS DEB_BUILD_OPTIONS

# The options as make reads debian/rules, however they are written there.
options=$(printf 'print-maint-options:\n\t@echo $(DEB_BUILD_MAINT_OPTIONS)\n' \
    | make -s -f "$debian/rules" -f - print-maint-options)
# One line a feature: "bindnow yes".
features() {
    DEB_BUILD_MAINT_OPTIONS=$1 dpkg-buildflags --query-features hardening \
        | awk '/^Feature:/ { feature = $2 } /^Enabled:/ { print feature, $2 }'
}
if [ "$(features "$options")" != "$(features hardening=+all)" ]; then
    echo "debian/rules builds with '$options', not every hardening feature:"
    diff <(features hardening=+all) <(features "$options") | grep '^>' || true
    exit 1
fi

# The binary package's Depends, its continuation lines and no comments.
depends=$(awk '
    /^#/ { next }
    /^$/ { package = ""; field = ""; next }
    /^[^ \t]/ { field = $1 }
    /^Package:/ { package = $2 }
    package == "tralmira" && field == "Depends:" { sub(/^Depends:/, ""); printf "%s", $0 }
' "$debian/control" | tr -d ' \t')
[ -n "$depends" ] || { echo "debian/control: no Depends for the package tralmira"; exit 1; }
IFS=, read -ra items <<< "$depends"
for wanted in '${shlibs:Depends}' '${misc:Depends}'; do
    found=no
    for item in "${items[@]}"; do
        [ "$item" = "$wanted" ] && found=yes
    done
    [ $found = yes ] \
        || { echo "debian/control: the package's Depends lack $wanted: $depends"; exit 1; }
done
echo "debian/ builds with $options and depends on $depends"
