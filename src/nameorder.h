// The order in which folders are read: by name, as the file system of the
// platform the program was made for lists them, whatever the file system
// at hand does. Names compare by the UTF-16 code units of their upper
// case, unit for unit, and names alike there by their own units, so that
// every machine reads a folder in the same order.
#ifndef DUZEDAZIZODAVA_NAMEORDER_H
#define DUZEDAZIZODAVA_NAMEORDER_H

#include <cstddef>
#include <string>

#include <wx/arrstr.h>
#include <wx/string.h>

// The upper case of one UTF-16 code unit, the same on every system.
char16_t UpperUnit(char16_t unit);

// A name as UTF-16 code units: a Linux name from its bytes, UTF-8 where
// they are valid UTF-8, Windows-1252 where not.
std::u16string NameUnits(const char* bytes, std::size_t length);
std::u16string NameUnits(const wxString& name);

// Negative, zero or positive as a comes before, with or after b.
template <class Unit>
int CompareNames(const Unit* a, std::size_t aLength, const Unit* b, std::size_t bLength)
{
    const std::size_t n = aLength < bLength ? aLength : bLength;
    for (std::size_t i = 0; i < n; ++i)
    {
        const char16_t x = UpperUnit(static_cast<char16_t>(a[i]));
        const char16_t y = UpperUnit(static_cast<char16_t>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (aLength != bLength)
        return aLength < bLength ? -1 : 1;
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return static_cast<char16_t>(a[i]) < static_cast<char16_t>(b[i]) ? -1 : 1;
    return 0;
}

inline int CompareNames(const std::u16string& a, const std::u16string& b)
{
    return CompareNames(a.data(), a.size(), b.data(), b.size());
}

// Sorts file names of one folder into that order.
void SortNames(wxArrayString& names);

#endif
