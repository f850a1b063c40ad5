#!/bin/sh
# Makes the single web page: the template with the program's script (its
# WebAssembly inside) and, as base64, the two fonts and the icon.
# Usage: make-page.sh TEMPLATE SCRIPT REGULAR_FONT BOLD_FONT ICON OUTPUT
set -eu
template=$1 script=$2 regular=$3 bold=$4 icon=$5 output=$6
if grep -qi '</script' "$script"; then
    echo "error: the program's script holds '</script', which would end it early in the page" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
base64 -w0 "$regular" > "$work/regular"
base64 -w0 "$bold" > "$work/bold"
base64 -w0 "$icon" > "$work/icon"
awk -v regular="$work/regular" -v bold="$work/bold" -v icon="$work/icon" -v script="$script" '
    function slurp(file,   text, line) {
        text = ""
        while ((getline line < file) > 0)
            text = text line "\n"
        close(file)
        return text
    }
    BEGIN {
        r = slurp(regular); sub(/\n$/, "", r)
        b = slurp(bold); sub(/\n$/, "", b)
        i = slurp(icon); sub(/\n$/, "", i)
    }
    $0 == "@SCRIPT@" { printf "%s", slurp(script); next }
    { gsub(/@REGULAR@/, r); gsub(/@BOLD@/, b); gsub(/@ICON@/, i); print }
' "$template" > "$output.new"
mv "$output.new" "$output"
