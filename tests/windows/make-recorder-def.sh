#!/usr/bin/env bash
# Writes the module definition of the UI Automation recorder: the functions
# it records itself, and every other export of Wine's own
# uiautomationcore.dll forwarded to the copy of it named wineuiacore.dll.
#   make-recorder-def.sh OBJDUMP WINE_DLL OUTPUT
set -euo pipefail
objdump=$1 wine_dll=$2 output=$3
own="UiaClientsAreListening UiaRaiseNotificationEvent UiaDisconnectProvider"
own+=" UiaHostProviderFromHwnd UiaReturnRawElementProvider"
{
    echo "LIBRARY uiautomationcore.dll"
    echo "EXPORTS"
    for name in $own; do echo "    $name"; done
    "$objdump" -p "$wine_dll" \
        | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^\s*\[ *[0-9]*\] \([A-Za-z_][A-Za-z0-9_]*\)$/\1/p' \
        | while read -r name; do
            case " $own " in *" $name "*) continue ;; esac
            echo "    $name=wineuiacore.$name"
        done
} > "$output"
