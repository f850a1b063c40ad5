# Sourced by the scripts that take the tree elsewhere (a copy to build
# from, a Debian root): the tree as a fresh clone has it.

# tree_as_cloned FOLDER: a tar on standard output of what git tracks there
# and what it would track, or without git of everything but the build
# folders, the artefacts and the web tests' installed driver.
tree_as_cloned() {
    if [ -e "$1/.git" ]; then
        (cd "$1" && git ls-files -z --cached --others --exclude-standard \
            | tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null)
    else
        (cd "$1" && tar --exclude='./build*' --exclude=./dist --exclude=./tests/web/node_modules \
            -cf - .)
    fi
}
