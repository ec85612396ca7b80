// The order of the two song lists: a song label's artist (before the first
// " : ") first, its title second, each by the environment's collation,
// so that every song of an artist stands together, whatever the collation
// makes of blanks and punctuation across the whole label.
#ifndef DUZEDAZIZODAVA_LISTORDER_H
#define DUZEDAZIZODAVA_LISTORDER_H

#include <string>

#include <wx/string.h>

// The key of a text by the environment's collation, ignoring case, compared
// as bytes: on Linux GLib's (which GTK's sorted lists use), on Windows the
// user's locale's.
std::string CollationKey(const wxString& text);

// The key a sorted song list orders its entries by, compared as bytes
// (strcmp: it holds no zero byte). A label without " : " is an artist
// alone, before the same artist's songs.
std::string ListSortKey(const wxString& label);

#endif
