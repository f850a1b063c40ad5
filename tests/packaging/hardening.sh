#!/usr/bin/env bash
# Judges a program's hardening as Debian does (hardening-check), for the
# architecture it is built for: on AArch64 its branch protection (PAC and
# BTI) too, read from its code where this release's hardening-check does not
# ask for it.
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

# Where hardening-check does not ask (Debian 12), the code itself shows it:
# return addresses signed (paciasp) and landing pads for indirect branches
# (bti). The program's GNU property note cannot: the linker marks a program
# only when every object in it is marked, and Debian 12's C start-up files
# are not.
if [ "$architecture" = arm64 ] && [ $asks_branch_protection = no ]; then
    objdump=$(command -v aarch64-linux-gnu-objdump || command -v objdump) \
        || { echo "no objdump for AArch64 code (binutils-aarch64-linux-gnu)"; exit 1; }
    code=$("$objdump" --disassemble "$program") \
        || { echo "$objdump cannot read $program"; exit 1; }
    for instruction in paciasp bti; do
        count=$(grep -cE "[[:space:]]$instruction([[:space:]]|$)" <<< "$code" || true)
        [ "$count" -gt 0 ] || { echo "no $instruction in $program: not built with branch protection"; exit 1; }
        echo "$instruction: $count places"
    done
fi
echo "$program: hardened as $architecture takes it"
