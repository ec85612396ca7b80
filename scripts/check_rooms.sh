#!/bin/sh
# The include rules between the program's modules: no header includes the
# main window's header, and the display-free modules include no toolkit
# header that needs a display (base headers such as wx/string.h are fine).
cd "$(dirname "$0")/.."
status=0

for header in src/*.h; do
    if grep -Eq '^[[:space:]]*#[[:space:]]*include[[:space:]]*"main\.h"' "$header"; then
        echo "$header includes main.h" >&2
        status=1
    fi
done

# wx headers a display-free module may use: those of the base library
base='string|arrstr|buffer|strconv|unichar|chartype|crt|wxcrt|defs|log|intl|translation|filename|filefn|dir|'\
'file|ffile|stream|wfstream|txtstrm|textbuf|textfile|tokenzr|datetime|utils|stopwatch|thread|hashmap|hashset|'\
'vector|list|dynarray|regex|uri|stdpaths|platinfo|fileconf|confbase|config|msw/wrapwin'
for module in songscan folderwalk folderwalk_linux folderwalk_windows tagtable playlistfile safefile paths \
              textdecode textread settings; do
    for file in src/$module.h src/$module.cpp; do
        [ -f "$file" ] || continue
        found=$(grep -En '^[[:space:]]*#[[:space:]]*include[[:space:]]*<wx/' "$file" | grep -Ev "<wx/($base)\.h>")
        if [ -n "$found" ]; then
            echo "$found" | sed "s|^|$file: a display-free module includes a toolkit GUI header: |" >&2
            status=1
        fi
    done
done

[ $status -eq 0 ] && echo "include rules hold"
exit $status
