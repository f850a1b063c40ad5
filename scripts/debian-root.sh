# Sourced by the scripts that work in a Debian root of their own
# (scripts/debian, scripts/debian-source): makes such a root once with
# mmdebstrap from the archive this machine's apt uses (scripts/apt-sources.sh)
# and runs commands in a copy of the tree there.
#
# A root is made into a cache folder outside the tree (TRALMIRA_CACHE, by
# default ~/.cache/tralmira), keyed by the release, the architectures, the
# archive and the package list, so that a change of any of them makes it
# anew. It is made in a temporary folder under a lock and renamed into place
# only when complete; runs use it read-only, under an overlay whose upper
# layer is a folder of the tree's, made anew for every run. Each run takes
# the machine's trust store (its locally added certificate authorities) and
# name resolution, copies the tree in as a clone has it, and runs there as
# root, in a mount and PID namespace of its own.

source scripts/tree.sh
source scripts/apt-sources.sh
debian_root_hooks=()
debian_root_inputs=()

# debian_codename_of RELEASE: its code name, or a failure for a release not
# tried here.
debian_codename_of() {
    case "$1" in
        12) echo bookworm ;;
        13) echo trixie ;;
        *) echo "error: Debian $1 is not one of the releases tried here (12, 13)" >&2; return 1 ;;
    esac
}

# need_root_for_roots SCRIPT: stops unless this is root, which mounting and
# chroot need.
need_root_for_roots() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "error: $1 makes and enters a Debian root, which needs root (mount, chroot)" >&2
        exit 1
    fi
}

# make_debian_root NAME CODENAME ARCHITECTURES PACKAGE...: sets debian_root
# to the cached root of that release with those architectures (the first
# the native one, e.g. amd64,arm64) and packages (pkg:arch for another
# architecture's), made first if it is not there; then holds the cache's
# lock shared until the script ends, so that no other run replaces it.
make_debian_root() {
    local name=$1 codename=$2 architectures=$3
    shift 3
    local sources=() listed
    listed=$(apt_sources_for "$codename") || exit 1
    mapfile -t sources <<< "$listed"
    # The package lists stay, so that apt-get build-dep can check a
    # package's build dependencies there.
    local options=(--variant=apt --architectures="$architectures" --format=directory
                   --skip=cleanup/apt/lists)
    local cache_root=${TRALMIRA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tralmira}
    # What the caller asks of the root beyond packages: mmdebstrap hooks
    # (debian_root_hooks) and the files they copy in (debian_root_inputs),
    # all part of the key.
    options+=("${debian_root_hooks[@]}")
    local cache=$cache_root/$name key
    key=$( { printf '%s\n' "${sources[@]}" "${options[@]}" "$@"
             [ ${#debian_root_inputs[@]} -eq 0 ] || cat "${debian_root_inputs[@]}"; } \
           | sha256sum | cut -c1-12)
    local stem=$codename-${architectures//,/-}
    debian_root=$cache/$stem-$key
    debian_cache=$cache
    mkdir -p "$cache"

    # One lock for the cache: held exclusively while a root is made (and
    # older ones removed), shared while a run uses one.
    exec {debian_root_lock}>"$cache/.lock"
    if [ ! -d "$debian_root" ]; then
        echo "==> waiting for the lock on $cache"
        flock "$debian_root_lock"
        if [ ! -d "$debian_root" ]; then
            local building=$cache/.building-$key started=$SECONDS
            rm -rf "$building"
            echo "==> making a Debian $codename root ($architectures) in $debian_root"
            echo "    once per package list; later runs take it from the cache"
            if ! mmdebstrap "${options[@]}" --include="$(IFS=,; echo "$*")" \
                    "$codename" "$building" "${sources[@]}" < /dev/null > "$building.log" 2>&1; then
                tail -n 40 "$building.log" >&2
                echo "error: mmdebstrap failed; see $building.log" >&2
                rm -rf "$building"
                exit 1
            fi
            mv "$building.log" "$building/.mmdebstrap.log"
            mv "$building" "$debian_root"
            echo "==> the root took $(( (SECONDS - started) / 60 )) min $(( (SECONDS - started) % 60 )) s" \
                 "($(du -sh "$debian_root" | cut -f1))"
            # Roots made from older package lists are not used again.
            find "$cache" -mindepth 1 -maxdepth 1 -type d -name "$stem-*" \
                ! -path "$debian_root" -exec rm -rf {} +
        fi
    fi
    flock -s "$debian_root_lock"
    # A run with another package list may have replaced the root meanwhile.
    [ -d "$debian_root" ] \
        || { echo "error: $debian_root was replaced by another run's package list; run again" >&2; exit 1; }
    echo "==> Debian root: $debian_root"
}

# run_in_debian_root WORK COMMAND...: runs COMMAND in the tree's copy in
# debian_root, as root, over a layer of its own in the tree's folder WORK,
# made anew; one run of a WORK at a time.
run_in_debian_root() {
    local work=$PWD/$1
    shift
    exec {work_lock}>"$debian_cache/.run-$(printf '%s' "$work" | sha256sum | cut -c1-12).lock"
    flock -n "$work_lock" || { echo "error: another run uses $work" >&2; exit 1; }
    if [ -d "$work" ]; then
        umount -R "$work/merged" 2>/dev/null || true
        rm -rf "$work"
    fi
    mkdir -p "$work/upper" "$work/overlay-work" "$work/merged"
    local tree_archive=$work/tree.tar
    tree_as_cloned . > "$tree_archive"

    local environment=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root
                       TERM="${TERM:-dumb}" LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive)
    [ -n "${CI:-}" ] && environment+=(CI="$CI")
    # So that the scripts inside know they are in such a root.
    environment+=(TRALMIRA_DEBIAN_ROOT=1)
    # Inside a mount namespace and a PID namespace of its own, so that the
    # mounts go when the run ends, however it ends, and with them every
    # process the run started and left. Where this machine's own root is no
    # mount point (a plain chroot, as pbuilder and chroot make), the
    # namespace's mounts cannot be made private: each mount made there is
    # made a slave at once, so that nothing mounted or unmounted inside
    # reaches outside, and the overlay, which is seen outside too, is
    # unmounted at the end.
    local propagation=private status=0
    if ! unshare --mount --propagation private true 2>/dev/null; then
        propagation=unchanged
        echo "==> / is no mount point here (a plain chroot): the root's mounts are unmounted at the end"
    fi
    # Nothing inside reads the terminal or changes its mode: standard input
    # is /dev/null, and apt and debconf ask nothing.
    root=$debian_root work=$work tree_archive=$tree_archive \
        unshare --mount --pid --fork --propagation "$propagation" bash -euo pipefail -c "$(cat <<'INSIDE'
merged=$work/merged
mount -t overlay overlay \
    -o "lowerdir=$root,upperdir=$work/upper,workdir=$work/overlay-work" "$merged"
mount --make-rslave "$merged"
mount -t proc proc "$merged/proc"
mount --rbind /sys "$merged/sys"
mount --make-rslave "$merged/sys"
mount --bind /dev "$merged/dev"
mount --make-slave "$merged/dev"
mount --bind /dev/pts "$merged/dev/pts"
mount --make-slave "$merged/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$merged/dev/shm"
mount -t tmpfs -o mode=1777,nosuid,nodev tmp "$merged/tmp"

# The machine's name resolution and its locally added certificate
# authorities (a proxy's own, for instance), without which npm cannot
# reach its registry.
cp -L /etc/resolv.conf "$merged/etc/resolv.conf"
if [ -d /usr/local/share/ca-certificates ]; then
    cp -a /usr/local/share/ca-certificates/. "$merged/usr/local/share/ca-certificates/"
fi
chroot "$merged" update-ca-certificates > /dev/null 2>&1 \
    || { echo "error: update-ca-certificates failed in the root" >&2; exit 1; }

# A machine id, as every installed system has one (its installer or
# systemd writes it) and mmdebstrap leaves none: libdbus and dbus-launch
# --autolaunch, which the tests use, need it.
if [ ! -s "$merged/etc/machine-id" ]; then
    tr -d '-' < /proc/sys/kernel/random/uuid > "$merged/etc/machine-id"
fi

mkdir -p "$merged/root/tralmira"
tar -xf "$tree_archive" -C "$merged/root/tralmira"

environment=()
while [ "$1" != -- ]; do environment+=("$1"); shift; done
shift
echo "==> in Debian $(cat "$merged/etc/debian_version"): $*"
exec chroot "$merged" /usr/bin/env -i "${environment[@]}" \
    /bin/bash -c 'cd /root/tralmira && exec "$@"' bash "$@"
INSIDE
)" bash "${environment[@]}" -- "$@" < /dev/null || status=$?
    if [ "$propagation" = unchanged ]; then
        umount "$work/merged" 2>/dev/null || true
    fi
    return "$status"
}
