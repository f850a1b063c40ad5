# Sourced by the scripts that make Debian roots (scripts/debian-root.sh,
# scripts/check-source-package): the archive this machine's apt uses, so
# that a school behind its own mirror or proxy gets its roots from there.

# apt_sources_for CODENAME: one line "deb URI SUITE COMPONENT..." for each
# of the machine's deb entries of its own release (the release, -updates,
# -security), with its code name changed to CODENAME. Read from
# /etc/apt/sources.list and /etc/apt/sources.list.d/ (one-line .list files
# and deb822 .sources files alike), as apt reads them.
apt_sources_for() {
    local target=$1 own files=()
    own=$( (. /etc/os-release && echo "${VERSION_CODENAME:-}") 2>/dev/null || true)
    [ -n "$own" ] || { echo "error: /etc/os-release names no release code name" >&2; return 1; }
    [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
    local file
    for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && files+=("$file")
    done
    [ ${#files[@]} -gt 0 ] || { echo "error: apt has no sources here" >&2; return 1; }
    local found
    found=$(awk -v own="$own" -v target="$target" '
        function emit(uri, suite, components) {
            if (uri ~ /^cdrom:/) return
            if (suite == own) suite = target
            else if (suite == own "-updates") suite = target "-updates"
            else if (suite == own "-security") suite = target "-security"
            else return
            line = "deb " uri " " suite " " components
            if (!(line in seen)) { seen[line] = 1; print line }
        }
        function flush(   u, s, nu, ns, uris, suites) {
            if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled !~ /^[ \t]*no[ \t]*$/) {
                nu = split(uris_field, uris, /[ \t]+/)
                ns = split(suites_field, suites, /[ \t]+/)
                for (u = 1; u <= nu; u++)
                    for (s = 1; s <= ns; s++)
                        if (uris[u] != "" && suites[s] != "") emit(uris[u], suites[s], components_field)
            }
            types = uris_field = suites_field = components_field = enabled = ""
        }
        FNR == 1 { flush(); deb822 = FILENAME ~ /\.sources$/ }
        /^[ \t]*#/ { next }
        deb822 && /^[ \t]*$/ { flush(); next }
        deb822 {
            field = tolower($1); value = $0
            sub(/^[^:]*:[ \t]*/, "", value); sub(/[ \t]+$/, "", value)
            if (field == "types:") types = value
            else if (field == "uris:") uris_field = value
            else if (field == "suites:") suites_field = value
            else if (field == "components:") components_field = value
            else if (field == "enabled:") enabled = value
            next
        }
        $1 == "deb" {
            i = 2
            if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
            components = ""
            for (j = i + 2; j <= NF; j++) components = components (components == "" ? "" : " ") $j
            emit($i, $(i + 1), components)
        }
        END { flush() }' "${files[@]}")
    if [ -z "$found" ]; then
        echo "error: apt's sources here name no archive of $own (its deb entries for $own," \
             "$own-updates or $own-security), from which to make a root of $target" >&2
        return 1
    fi
    echo "$found"
}
