# Sourced by the scripts that make Tralmira's artefacts, so that the same
# source makes the same bytes whoever builds it, wherever and whenever.

# One time for every timestamp the artefacts hold: SOURCE_DATE_EPOCH. A
# builder's own wins; otherwise it is the release date in CMakeLists.txt,
# which a source tarball has as well as a clone.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    release_date=$(sed -n 's/^set(TRALMIRA_RELEASE_DATE_RFC2822 "\(.*\)")$/\1/p' CMakeLists.txt)
    [ -n "$release_date" ] || { echo "error: no release date in CMakeLists.txt" >&2; exit 1; }
    SOURCE_DATE_EPOCH=$(date -u -d "$release_date" +%s)
fi
export SOURCE_DATE_EPOCH
# Files made with the modes their rules give, not the builder's umask, and
# tools that print or sort by the locale and the time zone kept to one.
umask 022
export TZ=UTC LC_ALL=C.UTF-8
unset LANGUAGE

# normalize_tree FOLDER: every file and folder in it with the one time and
# plain modes, as an archive of it stores them.
normalize_tree() {
    find "$1" -type d -exec chmod 0755 {} +
    find "$1" -type f -exec chmod 0644 {} +
    find "$1" -exec touch --no-dereference --date="@$SOURCE_DATE_EPOCH" {} +
}

# name_uuid NAMESPACE NAME: the name-based UUID (RFC 4122, version 5, from
# SHA-1) of NAME in NAMESPACE, in capitals, as Windows Installer writes codes.
name_uuid() {
    local namespace=${1//-/} hash
    hash=$( { printf "$(printf '%s' "$namespace" | sed 's/../\\x&/g')"; printf '%s' "$2"; } \
            | sha1sum | cut -c1-32)
    local variant
    variant=$(printf '%x' $(( (0x${hash:16:2} & 0x3f) | 0x80 )))
    local uuid="${hash:0:8}-${hash:8:4}-5${hash:13:3}-${variant}${hash:18:2}-${hash:20:12}"
    echo "${uuid^^}"
}

# print_sha256 FILE...: the digests a download is checked against.
print_sha256() {
    echo "==> SHA-256 (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH):"
    sha256sum "$@" | sed 's/^/    /'
}
