/*
 * Turns names into UTF-16 code units and sorts name lists by comparing those units with
 * CompareNames. Names from wxString and from raw bytes (ASCII, UTF-8 or, failing that,
 * DecodeWindows1252) end up in the same unit form. UpperUnit maps a unit through a table built
 * once from the runs in kUpperRuns.
 */
#include "nameorder.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "textdecode.h"

namespace
{
// A run maps count units, starting at first and step apart, each to itself plus offset.
struct UpperRun
{
    unsigned first;
    unsigned count;
    unsigned step;
    int offset;
};

const UpperRun kUpperRuns[] = {
#include "upcase.inc"
};

struct UpperTable
{
    char16_t units[0x10000];
    UpperTable()
    {
        // Each unit starts mapped to itself, so units no run covers stay as they are; a run {0x61,
        // 26, 1, -32} would map 'a' to 'z' onto 'A' to 'Z'.
        for (unsigned u = 0; u < 0x10000; ++u)
            units[u] = static_cast<char16_t>(u);
        for (const UpperRun& run : kUpperRuns)
            for (unsigned k = 0; k < run.count; ++k)
            {
                const unsigned unit = run.first + k * run.step;
                units[unit] = static_cast<char16_t>(static_cast<int>(unit) + run.offset);
            }
    }
};

void AppendUnits(std::u16string& units, const wxString& text)
{
    for (const wxUniChar c : text)
    {
        const unsigned long code = c.GetValue();
        if (code >= 0x10000)
        {
            // Code points above the BMP become a surrogate pair; U+1F600 gives 0xF600 after the
            // subtraction, hence 0xD83D and 0xDE00.
            units += static_cast<char16_t>(0xD800 | ((code - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 | ((code - 0x10000) & 0x3FF));
        }
        else
            units += static_cast<char16_t>(code);
    }
}
}

char16_t UpperUnit(char16_t unit)
{
    // The 64K-unit table is a function-local static, built on the first call only.
    static const UpperTable table;
    return table.units[unit];
}

std::u16string NameUnits(const wxString& name)
{
    std::u16string units;
    units.reserve(name.length());
    AppendUnits(units, name);
    return units;
}

std::u16string NameUnits(const char* bytes, std::size_t length)
{
    std::u16string units;
    units.reserve(length);
    bool ascii = true;
    // The scan stops at the first byte of 0x80 or above.
    for (std::size_t i = 0; i < length && ascii; ++i)
        ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
    // Pure ASCII bytes are already UTF-16 units one for one.
    if (ascii)
    {
        units.assign(bytes, bytes + length);
        return units;
    }
    AppendUnits(units, IsValidUtf8(bytes, length) ? wxString::FromUTF8(bytes, length)
                                                   : DecodeWindows1252(bytes, length));
    return units;
}

void SortNames(wxArrayString& names)
{
    // Lists of zero or one name are already in order.
    if (names.size() < 2)
        return;
    // Units are converted once per name, not once per comparison; std::sort is not stable, so
    // names CompareNames finds equal may come out in any order.
    std::vector<std::u16string> units;
    units.reserve(names.size());
    for (const wxString& name : names)
        units.push_back(NameUnits(name));
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return CompareNames(units[a], units[b]) < 0; });
    wxArrayString sorted;
    sorted.reserve(names.size());
    for (size_t i : order)
        sorted.Add(names[i]);
    names.swap(sorted);
}
