#!/usr/bin/env python3
"""Writes src/upcase.inc: the upper case of each UTF-16 code unit, as file
systems that sort names by upper-cased code units hold it. A unit maps to
the simple upper case of its character where that is one unit; units that
stand for no character of their own (surrogates) map to themselves.

Runs of units with the same offset to their upper case, one or two apart,
are one row: first unit, count, step, offset."""
import sys
import unicodedata

rows = []
for unit in range(0x10000):
    if 0xD800 <= unit <= 0xDFFF:
        continue
    upper = chr(unit).upper()
    if len(upper) != 1 or ord(upper) > 0xFFFF or ord(upper) == unit:
        continue
    offset = ord(upper) - unit
    if rows:
        first, count, step, off = rows[-1]
        last = first + (count - 1) * step
        if off == offset and count == 1 and unit - first in (1, 2):
            rows[-1] = (first, 2, unit - first, off)
            continue
        if off == offset and count > 1 and unit - last == step:
            rows[-1] = (first, count + 1, step, off)
            continue
    rows.append((unit, 1, 1, offset))

out = ["// Made by scripts/make_upcase.py from Unicode " + unicodedata.unidata_version + "; do not edit.",
       "// first unit, count, step, offset to its upper case"]
for first, count, step, off in rows:
    out.append("{0x%04X, %d, %d, %d}," % (first, count, step, off))
with open(sys.argv[1] if len(sys.argv) > 1 else "src/upcase.inc", "w") as f:
    f.write("\n".join(out) + "\n")
