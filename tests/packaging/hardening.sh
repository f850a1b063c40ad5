#!/usr/bin/env bash
# Judges a program's hardening as Debian does (hardening-check), for the
# architecture it is built for: on AArch64 its branch protection (PAC and
# BTI) too, read from the program's own GNU property note where this
# release's hardening-check does not ask for it.
# Usage: hardening.sh PROGRAM ARCHITECTURE   (a Debian architecture: amd64, arm64, armhf)
set -euo pipefail
program=$1 architecture=$2

# Control flow integrity stays "no" on Debian 12 and 13 whatever the program
# is built with: glibc's start-up objects carry no CET marking. Branch
# protection, which hardening-check asks for from Debian 13 on, is a
# property of AArch64 code only.
exceptions=(--nocfprotection)
checks=$(hardening-check --help 2>&1 || true)
asks_branch_protection=no
grep -q -- --nobranchprotection <<< "$checks" && asks_branch_protection=yes
if [ "$architecture" != arm64 ] && [ $asks_branch_protection = yes ]; then
    exceptions+=(--nobranchprotection)
fi
said=$(hardening-check "${exceptions[@]}" "$program" 2>&1) \
    || { echo "hardening-check:"; echo "$said"; exit 1; }

if [ "$architecture" = arm64 ] && [ $asks_branch_protection = no ]; then
    note=$(readelf --notes "$program")
    grep -q 'AArch64 feature: BTI, PAC' <<< "$note" \
        || { echo "no branch protection (BTI, PAC) in the program's notes:"; echo "$note"; exit 1; }
fi
echo "$program: hardened as $architecture takes it"
